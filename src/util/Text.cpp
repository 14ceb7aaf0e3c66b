#include "util/Text.h"

#include "util/ColourCodes.h"


namespace kiv::util {

namespace {

constexpr char kCode = '`';

// Length of the colour code that starts at s[i] (a backtick): the backtick,
// the character after it, and one more after "`r" (the background codes).
size_t CodeLength(std::string_view s, size_t i) {
  size_t n = 1;
  if (i + 1 < s.size()) {
    n = 2;
    char c = s[i + 1];
    if ((c == 'r' || c == 'R') && i + 2 < s.size()) n = 3;
  }
  return n;
}

// The plain colours but dark grey, `8, which a typed text does not keep.
bool KeptCode(char c) { return PlainForeground(c) >= 0 && c != '8'; }

std::string Blanks(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

// The text without blanks at either end, as words and fields see it.
std::string_view TrimBothBlanks(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// Start of word n (1-based) inside an already trimmed text, or npos.
size_t WordStart(std::string_view t, int n) {
  if (n <= 0) return std::string_view::npos;
  size_t i = 0;
  int seen = 0;
  while (i < t.size()) {
    while (i < t.size() && t[i] == ' ') ++i;
    if (i >= t.size()) break;
    if (++seen == n) return i;
    while (i < t.size() && t[i] != ' ') ++i;
  }
  return std::string_view::npos;
}

char UpperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Upper case of a working text that may be longer than a stored one.
std::string UpperAll(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpperLetter(c);
  return r;
}

}  // namespace

std::string Cap(std::string s) {
  if (s.size() > kMaxText) s.resize(kMaxText);
  return s;
}

std::string UpperCase(std::string_view s) { return UpperAll(s.substr(0, kMaxText)); }

std::string StripCodes(std::string_view s) {
  std::string r;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == kCode) {
      i += CodeLength(s, i);
    } else {
      r += s[i++];
    }
  }
  return Cap(std::move(r));
}

std::string DisarmCodes(std::string_view s) {
  std::string r;
  for (size_t i = 0; i < s.size();) {
    if (s[i] != kCode) {
      r += s[i++];
    } else if (i + 1 < s.size() && KeptCode(s[i + 1])) {
      r.append(s.substr(i, 2));
      i += 2;
    } else {
      // A lone backtick at the end goes too: joined to later text it would
      // become a code of its own.
      i += (i + 1 < s.size()) ? 2 : 1;
    }
  }
  return Cap(std::move(r));
}

std::string BarPlainText(std::string_view s) {
  constexpr char kBoxLine = static_cast<char>(179);
  std::string r(s);
  for (char& c : r) {
    if (c == '|') c = kBoxLine;
    if (c == kCode) c = '\'';
  }
  return r;
}

std::string KitPlainText(std::string_view s) {
  std::string r;
  for (char c : s) {
    r += c;
    if (c == kCode) r += '~';
  }
  return Cap(std::move(r));
}

size_t VisibleLength(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == kCode) {
      i += CodeLength(s, i);
    } else {
      ++n;
      ++i;
    }
  }
  return n;
}

std::string TrimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return Cap(std::string(s.substr(0, e)));
}

std::string TrimTrailingBlanks(std::string_view s) {
  size_t e = s.size();
  while (e > 1 && s[e - 1] == ' ') --e;
  return Cap(std::string(s.substr(0, e)));
}

std::string TrimLeadingBlanks(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return Cap(std::string(s));
  return Cap(std::string(s.substr(b)));
}

std::string PadRight(std::string_view s, int n) {
  std::string r(s);
  if (static_cast<int>(r.size()) < n) r += Blanks(n - static_cast<int>(r.size()));
  return Cap(std::move(r));
}

std::string PadLeft(std::string_view s, int n) {
  std::string r(s);
  if (static_cast<int>(r.size()) < n) r.insert(0, Blanks(n - static_cast<int>(r.size())));
  return Cap(std::move(r));
}

std::string CutToWidth(std::string_view s, int w) {
  if (w <= 0) return {};
  int seen = 0;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == kCode) {
      i += CodeLength(s, i);
      continue;
    }
    if (++seen == w) return Cap(std::string(s.substr(0, i + 1)));
    ++i;
  }
  return Cap(std::string(s));
}

std::string FitToWidth(std::string_view s, int w) {
  std::string r(s);
  int visible = static_cast<int>(VisibleLength(r));
  if (visible < w) r += Blanks(w - visible);
  // A code left open at the end of the text takes a blank or two as its own.
  while (static_cast<int>(VisibleLength(r)) < w) r += ' ';
  return CutToWidth(r, w);
}

std::string Centre(std::string_view s, int w) {
  int k = (w - static_cast<int>(VisibleLength(s))) / 2;
  std::string side = Blanks(k);
  return Cap(side + std::string(s) + side);
}

std::string Reverse(std::string_view s) { return Cap(std::string(s.rbegin(), s.rend())); }

std::string Field(std::string_view s, int n) {
  if (n < 1) return {};
  size_t start = 0;
  for (int k = 1; k < n; ++k) {
    size_t bar = s.find('|', start);
    if (bar == std::string_view::npos) return {};
    start = bar + 1;
  }
  size_t end = s.find('|', start);
  if (end == std::string_view::npos) end = s.size();
  return Cap(std::string(s.substr(start, end - start)));
}

std::string Word(std::string_view s, int n) {
  std::string_view t = TrimBothBlanks(s);
  size_t b = WordStart(t, n);
  if (b == std::string_view::npos) return {};
  size_t e = t.find(' ', b);
  if (e == std::string_view::npos) e = t.size();
  return Cap(std::string(t.substr(b, e - b)));
}

std::string RestFromWord(std::string_view s, int n) {
  std::string_view t = TrimBothBlanks(s);
  size_t b = WordStart(t, n);
  if (b == std::string_view::npos) return {};
  return Cap(std::string(t.substr(b)));
}

std::string TruthText(bool b) { return b ? "TRUE" : "FALSE"; }

std::string ReplaceWord(std::string_view word, std::string_view replacement, std::string_view text,
                        bool all) {
  if (word.empty()) return Cap(std::string(text));
  const std::string upperWord = UpperAll(word);
  // The blank at the end lets a word that ends in a blank match at the very end.
  std::string s = std::string(text) + ' ';
  bool blankAdded = true;
  std::string upper = UpperAll(s);
  size_t from = 0;
  for (;;) {
    size_t p = upper.find(upperWord, from);
    if (p == std::string::npos) break;
    std::string r(replacement);
    if (!r.empty() && static_cast<unsigned char>(s[p]) <= 'Z') r[0] = UpperLetter(r[0]);
    // A match that took the added blank leaves nothing to take off again.
    if (p + word.size() == s.size()) blankAdded = false;
    s.replace(p, word.size(), r);
    upper = UpperAll(s);
    from = p + r.size();
    if (!all) break;
  }
  if (blankAdded) s.pop_back();
  return Cap(std::move(s));
}

std::string Decimal(int32_t n) { return std::to_string(n); }

std::string TwoDigits(int n) {
  std::string r = std::to_string(static_cast<int16_t>(n));
  if (r.size() == 1) r.insert(0, "0");
  return r;
}

std::string WithSeparators(int64_t n) {
  uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::string digits = std::to_string(magnitude);
  std::string r;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) r += ',';
    r += digits[i];
  }
  if (n < 0) r.insert(0, "-");
  return r;
}

int32_t SignedValue(std::string_view s) {
  std::string rest;
  bool negative = false;
  for (char c : s) {
    if (c == '-') {
      negative = true;
    } else {
      rest += c;
    }
  }
  size_t i = rest.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  if (rest[i] == '+') ++i;
  if (i >= rest.size()) return 0;
  int64_t value = 0;
  for (; i < rest.size(); ++i) {
    char c = rest[i];
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    // A number too big for 32 bits is not a number.
    if (value > INT32_MAX + int64_t{1}) return 0;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return 0;
  return static_cast<int32_t>(value);
}

}  // namespace kiv::util
