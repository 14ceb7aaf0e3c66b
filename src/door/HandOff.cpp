/*
 * Turns five lines in a row of the host game's text into the fields of HandOff and builds the name
 * of the file they come from. ParseHandOff picks each line by its number, LineNumber checks it
 * against the range of its field, and the result is written only once all five have passed, so a
 * failure leaves it as it was.
 */
#include "door/HandOff.h"

#include <optional>
#include <string_view>

#include "util/Text.h"

namespace kiv::door {

namespace {

constexpr int kInvalidNumericFormat = 106;
constexpr size_t kFirstNumberLine = 17;  // lines 1-16 belong to the host game

bool Blank(char c) { return c == ' ' || c == '\t'; }

// A decimal number alone on its line, blanks around it allowed.
std::optional<int64_t> LineNumber(std::string_view s, int64_t lo, int64_t hi) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // A blank line or a sign on its own ends here.
  if (s.empty()) return std::nullopt;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // Tested after each digit, so v never grows past ten times 2^40 plus 9 and the next
    // multiplication cannot overflow, however long the line is.
    if (v > (int64_t{1} << 40)) return std::nullopt;  // far past every field
  }
  if (negative) v = -v;
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

std::string HandOffFileName(int node) { return "INFO." + util::Decimal(node); }

int ParseHandOff(const std::vector<std::string>& lines, HandOff& out) {
  auto number = [&](size_t lineNo, int64_t lo, int64_t hi) -> std::optional<int64_t> {
    if (lines.size() < lineNo) return std::nullopt;
    return LineNumber(lines[lineNo - 1], lo, hi);
  };
  const size_t n = kFirstNumberLine;
  auto player = number(n, INT16_MIN, INT16_MAX);
  auto port = number(n + 1, 0, 255);
  auto baud = number(n + 2, INT32_MIN, INT32_MAX);
  auto time = number(n + 3, INT16_MIN, INT16_MAX);
  auto graphics = number(n + 4, 0, 255);
  if (!player || !port || !baud || !time || !graphics) return kInvalidNumericFormat;
  out.playerNumber = static_cast<int16_t>(*player);
  out.comPort = static_cast<uint8_t>(*port);
  out.baudRate = static_cast<int32_t>(*baud);
  out.timeLimit = static_cast<int16_t>(*time);
  out.graphicsMode = static_cast<uint8_t>(*graphics);
  return 0;
}

}  // namespace kiv::door
