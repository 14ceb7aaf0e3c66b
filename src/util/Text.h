#pragma once
// Text routines on code-page-437 texts of at most 255 characters. Widths and
// centring count visible characters: colour codes take no room.
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv::util {

constexpr size_t kMaxText = 255;

// Cuts a result to the 255 characters a text can hold.
std::string Cap(std::string s);

std::string UpperCase(std::string_view s);
std::string StripCodes(std::string_view s);   // every backtick code, "`r" takes one more
std::string DisarmCodes(std::string_view s);  // keeps only the plain colour codes
// A name from the host's files, to be shown as it is and never act: for the
// bar's writer its "|" becomes a box line and its backtick an apostrophe
// (the bar's codes have no backtick of their own); for the kit's writer
// its backtick becomes the code that writes one.
std::string BarPlainText(std::string_view s);
std::string KitPlainText(std::string_view s);
size_t VisibleLength(std::string_view s);
std::string TrimRight(std::string_view s);            // codes 0..32 off the end
std::string TrimTrailingBlanks(std::string_view s);  // a text of blanks keeps one
std::string TrimLeadingBlanks(std::string_view s);
std::string PadRight(std::string_view s, int n);
std::string PadLeft(std::string_view s, int n);
std::string CutToWidth(std::string_view s, int w);
std::string FitToWidth(std::string_view s, int w);
std::string Centre(std::string_view s, int w);
std::string Reverse(std::string_view s);
std::string Field(std::string_view s, int n);          // n >= 1, fields split by "|"
std::string Word(std::string_view s, int n);
std::string RestFromWord(std::string_view s, int n);
std::string TruthText(bool b);

// Replaces `word` in `text` regardless of letter case, the first occurrence
// or all of them. A replacement for an occurrence that does not start with a
// lower-case letter gets a capital first letter. Scanning goes on after each
// inserted replacement, so a replacement holding its own word is not
// replaced again. An empty word changes nothing.
std::string ReplaceWord(std::string_view word, std::string_view replacement, std::string_view text,
                        bool all);

std::string Decimal(int32_t n);
std::string TwoDigits(int n);
std::string WithSeparators(int64_t n);  // wide, for sums that may not fit a record
// Digits after optional blanks (and an optional "+"); a "-" anywhere in the
// text makes the result negative. Anything else, or more than 32 bits, is 0.
int32_t SignedValue(std::string_view s);

}  // namespace kiv::util
