/*
 * Turns a source text into shipped bytes or records, and throws DataError instead of giving a
 * partial result. Characters and chickens pass through ParseBlocks, which splits the text into
 * blocks, then Numbered, which puts them in order, then Text and Number, which convert and check
 * single values. Quotes and sections are read line by line. Text goes through ToShipped before it
 * is measured, so limits count shipped bytes, not UTF-8 ones. Where widths are checked, a Faults
 * object holds what was found until ThrowIfAny runs after the loop.
 */
#include "DataCompiler.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <set>

#include "TextWidths.h"
#include "bar/TalkPrompt.h"

namespace kiv::datac {

const std::vector<std::string> kRequiredSections = {"HELP", "TRON2", "MCR", "MCRSTAT", "BOTTLES",
                                                    "FIGHT"};

namespace {

[[noreturn]] void Fail(std::string_view where, const std::string& what) {
  throw DataError(std::string(where) + ": " + what);
}

std::string Where(std::string_view file, int line) {
  return std::string(file) + ":" + std::to_string(line);
}

// A code page 437 character is one byte and takes at least one in UTF-8, so an output buffer of
// the input's size is enough for a single iconv call.
std::string Iconv437(std::string_view utf8, std::string_view where) {
  iconv_t cd = iconv_open("CP437", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) Fail(where, "this system's iconv has no CP437");
  std::string in(utf8), out(in.size() + 1, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  // iconv_close may change errno, so it is saved first. Closing before the check also frees the
  // descriptor when Fail throws.
  int err = errno;
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) {
    // iconv leaves ip at the first byte it did not convert, so this offset counts from 0.
    size_t at = static_cast<size_t>(ip - in.data());
    Fail(where, err == EILSEQ ? "character at byte " + std::to_string(at) + " has no code page 437 form"
                              : "text is not whole UTF-8");
  }
  out.resize(static_cast<size_t>(op - out.data()));
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "\x1B" becomes the one byte 1 * 16 + 11 = 27. A backslash not followed by "x" and two hex digits
// stays as written and is no fault.
std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && HexDigit(s[i + 2]) >= 0 &&
        HexDigit(s[i + 3]) >= 0) {
      out.push_back(static_cast<char>(HexDigit(s[i + 2]) * 16 + HexDigit(s[i + 3])));
      i += 3;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Splits at LF and drops a CR before it, so both line endings read alike. Blank lines are kept,
// because callers count the entries to get line numbers.
std::vector<std::string> Lines(std::string_view src) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= src.size()) {
    size_t nl = src.find('\n', start);
    std::string line(src.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  // A final newline leaves one empty piece behind it: "a\n" gives one line, while "a\n\n" gives
  // "a" and a blank line.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return "";
  size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

// Blank lines count as comments too, so a line that passes this test has at least one character
// after Trim.
bool IsComment(const std::string& line) {
  std::string t = Trim(line);
  return t.empty() || t[0] == '#';
}

// One "[n]" block of "key: value" lines.
struct Block {
  int number = 0;
  // The line of the "[n]" header, named in faults that have no line of their own, such as a
  // missing key.
  int line = 0;
  std::map<std::string, std::pair<std::string, int>> values;  // key -> (value, line)
};

// Reads the blocks in source order and leaves the meaning of numbers and keys to Numbered and
// CheckKeys.
std::vector<Block> ParseBlocks(std::string_view src, std::string_view file) {
  std::vector<Block> blocks;
  int n = 0;
  for (const auto& raw : Lines(src)) {
    ++n;
    if (IsComment(raw)) continue;
    std::string t = Trim(raw);
    if (t.front() == '[') {
      if (t.back() != ']') Fail(Where(file, n), "a block header is [number]");
      std::string num = t.substr(1, t.size() - 2);
      // At most four digits keeps std::stoi in range. "[07]" is block 7, but "[ 7 ]" is refused
      // because blanks are not digits.
      if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos || num.size() > 4)
        Fail(Where(file, n), "block number '" + num + "' is not a number");
      blocks.push_back(Block{std::stoi(num), n, {}});
      continue;
    }
    if (blocks.empty()) Fail(Where(file, n), "a value before the first [number] block");
    // The first colon divides key from value, so a value may hold further colons.
    size_t colon = t.find(':');
    if (colon == std::string::npos) Fail(Where(file, n), "expected 'key: value'");
    std::string key = Trim(t.substr(0, colon));
    std::string value = Trim(t.substr(colon + 1));
    // Quotes come off after Trim, so they protect blanks at either end of a value. The size test
    // keeps a lone quote mark from serving as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (!blocks.back().values.emplace(key, std::make_pair(value, n)).second)
      Fail(Where(file, n), "'" + key + "' given twice");
  }
  return blocks;
}

// Every block numbered 1..count exactly once, in any order.
std::vector<const Block*> Numbered(const std::vector<Block>& blocks, int count, std::string_view file,
                                   const char* what) {
  // Slot 0 stays null so that the index equals the block number. The pointers lead into the
  // caller's vector, which must outlive them and not grow meanwhile.
  std::vector<const Block*> byNumber(static_cast<size_t>(count) + 1, nullptr);
  for (const auto& b : blocks) {
    if (b.number < 1 || b.number > count)
      Fail(Where(file, b.line), std::string(what) + " numbers run 1 to " + std::to_string(count));
    if (byNumber[b.number]) Fail(Where(file, b.line), std::string(what) + " " + std::to_string(b.number) + " given twice");
    byNumber[b.number] = &b;
  }
  // A missing block has no line to point at, so the fault names the file alone.
  for (int k = 1; k <= count; ++k)
    if (!byNumber[k]) Fail(file, std::string(what) + " " + std::to_string(k) + " is missing");
  return byNumber;
}

const std::pair<std::string, int>& Need(const Block& b, const std::string& key, std::string_view file) {
  auto it = b.values.find(key);
  if (it == b.values.end()) Fail(Where(file, b.line), "'" + key + "' is missing");
  return it->second;
}

// Callers run this before reading values, so a misspelt key is reported as unknown where it
// stands, not as missing at the header.
void CheckKeys(const Block& b, const std::set<std::string>& known, std::string_view file) {
  for (const auto& [k, v] : b.values)
    if (!known.count(k)) Fail(Where(file, v.second), "unknown key '" + k + "'");
}

std::string Text(const Block& b, const std::string& key, std::string_view file, bool mayBeEmpty) {
  const auto& [value, line] = Need(b, key, file);
  std::string s = ToShipped(value, Where(file, line));
  // Measured after conversion: an accented letter of two UTF-8 bytes counts as one, and so does a
  // four-character "\xHH".
  if (s.size() > 255) Fail(Where(file, line), "'" + key + "' is " + std::to_string(s.size()) + " bytes; a text holds 255");
  if (s.empty() && !mayBeEmpty) Fail(Where(file, line), "'" + key + "' is empty");
  return s;
}

// The bounds lo and hi must themselves fit int16_t, since the cast at the end relies on them.
int16_t Number(const Block& b, const std::string& key, std::string_view file, int lo, int hi) {
  const auto& [value, line] = Need(b, key, file);
  // For an empty value, value[0] is the string's closing null, so digits stays empty and the next
  // test refuses it. The limit of six digits keeps std::stoi in range.
  std::string digits = value[0] == '-' ? value.substr(1) : value;
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
    Fail(Where(file, line), "'" + key + "' is not a whole number");
  int v = std::stoi(value);
  if (v < lo || v > hi)
    Fail(Where(file, line), "'" + key + "' must lie in " + std::to_string(lo) + ".." + std::to_string(hi));
  return static_cast<int16_t>(v);
}

// The width faults of one source, gathered so that one build names them all.
class Faults {
 public:
  // Turns a throw from CheckFits into a line of the list, so the caller's loop goes on to the next
  // text. Each call adds at most one fault, the first that CheckFits meets.
  void Fit(std::string_view text, Place place, const std::string& where, std::string_view what) {
    try {
      CheckFits(text, place, where, what);
    } catch (const DataError& e) {
      all_ += (all_.empty() ? "" : "\n") + std::string(e.what());
    }
  }
  // Must follow the loop that calls Fit; without it the gathered faults would be lost and the
  // source accepted.
  void ThrowIfAny() const {
    if (!all_.empty()) throw DataError(all_);
  }

 private:
  std::string all_;
};

}  // namespace

std::string ToShipped(std::string_view utf8, std::string_view where) {
  // Conversion comes first: an escaped byte such as 0xFF is not valid UTF-8 and would not survive
  // iconv.
  return Unescape(Iconv437(utf8, where));
}

bar::Characters CompileCharacters(std::string_view source, std::string_view file) {
  auto blocks = ParseBlocks(source, file);
  auto byNumber = Numbered(blocks, bar::kCharacters, file, "character");
  bar::Characters out{};
  Faults faults;
  // Going by number and not by place in the source fixes the order of the records, however the
  // blocks are arranged.
  for (int k = 1; k <= bar::kCharacters; ++k) {
    const Block& b = *byNumber[k];
    CheckKeys(b, {"name", "topics", "departure"}, file);
    out[k].name = Text(b, "name", file, false);
    const std::string nameAt = Where(file, Need(b, "name", file).second);
    if (out[k].name.find('|') != std::string::npos)
      Fail(nameAt, "a name takes no \"|\": the talk prompt would turn a page there");
    // The name is measured inside the prompt built around it, since the prompt as a whole has to
    // fit the line.
    faults.Fit(bar::TalkPrompt(out[k].name), Place::MessageLine, nameAt, "the talk prompt with this name");
    // the daily topic is drawn from 1..topics
    out[k].topicCount = Number(b, "topics", file, 1, 32767);
    out[k].departureText = Text(b, "departure", file, false);
    faults.Fit(out[k].departureText, Place::MessageLine, Where(file, Need(b, "departure", file).second), "departure");
  }
  faults.ThrowIfAny();
  return out;
}

bar::Chickens CompileChickens(std::string_view source, std::string_view file) {
  auto blocks = ParseBlocks(source, file);
  auto byNumber = Numbered(blocks, bar::kChickens, file, "chicken");
  bar::Chickens out{};
  std::set<std::string> names;
  for (int k = 1; k <= bar::kChickens; ++k) {
    const Block& b = *byNumber[k];
    CheckKeys(b, {"name", "wins", "losses", "speed", "power", "stamina"}, file);
    auto& c = out[k];
    c.name = Text(b, "name", file, false);
    // The chicken choice names all four racers on the message line, and an
    // acid blast names two on the lower game line: six letters fit both.
    // Two of a name could not be told apart on the track.
    if (c.name.size() > 6) Fail(Where(file, b.line), "chicken name '" + c.name + "' is longer than 6");
    if (c.name.find('`') != std::string::npos) Fail(Where(file, b.line), "chicken names take no colour codes");
    // Names are compared as converted bytes, so "A" and "\x41" clash, while names that differ in
    // case do not.
    if (!names.insert(c.name).second) Fail(Where(file, b.line), "chicken name '" + c.name + "' used twice");
    c.wins = Number(b, "wins", file, 0, 32767);
    c.losses = Number(b, "losses", file, 0, 32767);
    c.speed = Number(b, "speed", file, 1, 99);
    c.power = Number(b, "power", file, 0, 99);
    c.stamina = Number(b, "stamina", file, 0, 3);  // each level has a colour
  }
  return out;
}

std::string CompileQuotes(std::string_view source, std::string_view file) {
  std::vector<std::string> quotes;
  Faults faults;
  int n = 0;
  for (const auto& line : Lines(source)) {
    ++n;
    if (IsComment(line)) continue;
    // The comment test saw the line before conversion, so a quote can begin with "#" when written
    // as "\x23". Trim also ran first, so a blank written as "\x20" at either end is kept.
    std::string q = ToShipped(Trim(line), Where(file, n));
    if (q.size() > 255) Fail(Where(file, n), "a quote holds at most 255 characters");
    faults.Fit(q, Place::MessageLine, Where(file, n), "quote");
    quotes.push_back(std::move(q));
  }
  faults.ThrowIfAny();
  if (quotes.empty()) Fail(file, "no quotes");
  // The count heads the file, so the quotes are collected before anything is written out.
  std::string out = std::to_string(quotes.size()) + "\r\n";
  for (const auto& q : quotes) out += q + "\r\n";
  return out;
}

std::string CompileSections(std::string_view source, std::string_view file) {
  std::string out;
  std::set<std::string> seen;
  Faults faults;
  bool inSection = false;
  int n = 0;
  for (const auto& line : Lines(source)) {
    ++n;
    // A header counts only at the very start of a line. Inside a section, an indented "@#" reaches
    // the text check below and is refused.
    if (line.rfind("@#", 0) == 0) {
      std::string name = line.substr(2);
      if (name.empty()) Fail(Where(file, n), "a section header names its section");
      if (!seen.insert(name).second) Fail(Where(file, n), "section " + name + " given twice");
      inSection = true;
      out += "@#" + ToShipped(name, Where(file, n)) + "\r\n";
      continue;
    }
    if (!inSection) continue;  // notes before the first section are the source's own
    // Neither Trim nor IsComment is applied here: indentation, blank lines and lines starting with
    // "#" are part of the section.
    std::string text = ToShipped(line, Where(file, n));
    // the viewer ends a section at any "@#", so none may hide inside a text
    if (text.find("@#") != std::string::npos) Fail(Where(file, n), "\"@#\" inside a section's text");
    faults.Fit(text, Place::ScreenLine, Where(file, n), "line");
    out += text + "\r\n";
  }
  faults.ThrowIfAny();
  // Names are compared exactly as written in the source, so "HELP" followed by a blank does not
  // count as HELP.
  for (const auto& s : kRequiredSections)
    if (!seen.count(s)) Fail(file, "section " + s + " is missing");
  out += "@#\r\n";
  return out;
}

}  // namespace kiv::datac
