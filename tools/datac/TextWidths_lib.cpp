/*
 * Measures a shipped text by the rules of its place and throws DataError when it is too wide.
 * CheckFits picks the rule: a message is split into pages that are measured one by one, a game
 * line is measured whole, and a screen line is followed by ScreenColumns as its codes move the
 * cursor. ScreenColumns hands each escape sequence to Sequence, which updates the column and tells
 * it where to go on. Readable puts the text back into UTF-8 for the fault message.
 */
#include "TextWidths.h"

#include <iconv.h>

#include <algorithm>
#include <string>

#include "DataCompiler.h"
#include "bar/MessageLines.h"

namespace kiv::datac {

namespace {

constexpr char kEsc = '\x1B';

// The text as the caller reads it, back in UTF-8 for the message.
std::string Readable(std::string_view shipped) {
  std::string plain;
  for (size_t i = 0; i < shipped.size(); ++i) {
    if (shipped[i] == '`')
      ++i;
    else
      plain.push_back(shipped[i]);
  }
  iconv_t cd = iconv_open("UTF-8", "CP437");
  // A failed conversion gives back the bytes as they are, so the width fault is still reported.
  if (cd == reinterpret_cast<iconv_t>(-1)) return plain;
  // No code page 437 character needs more than three bytes in UTF-8.
  std::string out(plain.size() * 3 + 1, '\0');
  char* ip = plain.data();
  char* op = out.data();
  size_t il = plain.size(), ol = out.size();
  const size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return plain;
  out.resize(static_cast<size_t>(op - out.data()));
  return out;
}

// "where: what is N columns[ with its marker], wider than the place's W: "text" (advice)"
[[noreturn]] void TooWide(std::string_view where, const std::string& what, int columns, const char* with,
                          const bar::LinePlace& line, std::string_view text, const char* advice) {
  throw DataError(std::string(where) + ": " + what + " is " + std::to_string(columns) + " columns" + with +
                  ", wider than the " + line.name + "'s " + std::to_string(line.width) + ": \"" + Readable(text) +
                  "\" (" + advice + ")");
}

void CheckMessage(std::string_view text, std::string_view where, std::string_view what) {
  // Pages are one more than bars, so as many bars as kMaxPages already means one page too many.
  const auto bars = std::count(text.begin(), text.end(), '|');
  if (bars >= bar::kMaxPages)
    throw DataError(std::string(where) + ": " + std::string(what) + " has " + std::to_string(bars + 1) +
                    " pages; a message holds at most " + std::to_string(bar::kMaxPages));
  const std::vector<std::string> pages = bar::MessagePages(text);
  for (size_t i = 0; i < pages.size(); ++i) {
    const int columns = bar::VisibleColumns(pages[i]);
    if (columns <= bar::kMessageLine.width) continue;
    std::string name(what);
    if (pages.size() > 1) name += ": page " + std::to_string(i + 1) + " of " + std::to_string(pages.size());
    // Pages before the last are reported with their marker, which explains a count larger than the
    // text in the source suggests.
    const bool last = i + 1 == pages.size();
    TooWide(where, name, columns, last ? "" : " with its \"  [MORE]\" marker", bar::kMessageLine, pages[i],
            "shorten it, or split it into pages with \"|\"");
  }
}

void CheckGameLine(std::string_view text, const bar::LinePlace& line, std::string_view where, std::string_view what) {
  const int columns = bar::VisibleColumns(text);
  if (columns > line.width)
    TooWide(where, std::string(what), columns, "", line, text, "shorten it; a game line has no pages");
}

// The numbers of a control sequence's parameters, 0 where one is left out.
std::vector<int> Parameters(std::string_view p) {
  // Starting with one 0 means there is at least one entry: no parameters give {0}, "5;" gives {5,
  // 0} and ";12" gives {0, 12}.
  std::vector<int> n{0};
  for (char c : p) {
    if (c == ';')
      n.push_back(0);
    else if (c >= '0' && c <= '9')
      n.back() = std::min(n.back() * 10 + (c - '0'), 999);
  }
  return n;
}

// Follows one ESC [ ... sequence starting at `at`; returns the index of its
// last character.
size_t Sequence(std::string_view line, size_t at, int& col, std::string_view where) {
  size_t end = at + 2;
  while (end < line.size() && ((line[end] >= '0' && line[end] <= '9') || line[end] == ';')) ++end;
  const bool csi = at + 1 < line.size() && line[at + 1] == '[';
  // A sequence cut off by the line's end gets kind 0 and ends in the default case, as does an ESC
  // without "[".
  const char kind = end < line.size() ? line[end] : '\0';
  const std::vector<int> n = Parameters(csi ? line.substr(at + 2, end - at - 2) : std::string_view());
  // A count left out or given as 0 moves by one column.
  auto count = [&] { return std::max(n[0], 1); };
  switch (csi ? kind : '\0') {
    case 'C': col = std::min(col + count(), 80); return end;
    case 'D': col = std::max(col - count(), 1); return end;
    // The column is the second parameter: "12;40" goes to 40, while a row alone or nothing goes to
    // column 1.
    case 'H': case 'f': col = std::clamp(n.size() > 1 ? n[1] : 1, 1, 80); return end;
    case 'A': case 'B': case 'm': case 'J': case 'K': return end;
    default:
      throw DataError(std::string(where) + ": an escape sequence the width check cannot follow; a full-screen "
                      "text may move the cursor with ESC [ H, f, A, B, C and D and use ESC [ m, J and K");
  }
}

}  // namespace

void CheckFits(std::string_view shipped, Place place, std::string_view where, std::string_view what) {
  switch (place) {
    case Place::MessageLine: CheckMessage(shipped, where, what); return;
    case Place::UpperGameLine: CheckGameLine(shipped, bar::kUpperGameLine, where, what); return;
    case Place::LowerGameLine: CheckGameLine(shipped, bar::kLowerGameLine, where, what); return;
    case Place::ScreenLine: {
      const int last = ScreenColumns(shipped, where);
      if (last > kScreenColumns)
        throw DataError(std::string(where) + ": " + std::string(what) + " writes in column " + std::to_string(last) +
                        "; a screen line holds " + std::to_string(kScreenColumns) +
                        " columns (the 80th wraps the PC screen): \"" + Readable(shipped) + "\" (shorten it)");
      return;
    }
  }
}

int ScreenColumns(std::string_view line, std::string_view where) {
  // col is where the next character would go, last the furthest column written. A cursor move
  // alone does not raise last: two letters and then ESC [70C still give 2.
  int col = 1, last = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '`') {
      const char code = i + 1 < line.size() ? line[i + 1] : '\0';
      if (code == 'c') col = 1;
      // "`r" takes one more character after its code letter, so three are passed over in all,
      // counting the loop's own step.
      i += code == 'r' ? 2 : 1;
    } else if (c == kEsc) {
      i = Sequence(line, i, col, where);
    } else if (c == '\t') {
      // Tab stops lie at 9, 17, 25 and so on: column 8 goes to 9, column 9 to 17, and 73 stops at
      // 80 instead of 81.
      col = std::min((col - 1) / 8 * 8 + 9, 80);
    } else if (c == '\b') {
      col = std::max(col - 1, 1);
    } else {
      last = std::max(last, col);
      // Not held at 80, so the fault can name the real width: 85 plain characters give 85.
      ++col;
    }
  }
  return last;
}

}  // namespace kiv::datac
