#include "term/CallerCursor.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace kiv::term {

namespace {

constexpr uint8_t kEsc = 27;
constexpr int kMostBackspaces = 3;  // beyond that a counted move is as short

std::string Csi(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) s += std::to_string(n);
  return s + final;
}

std::string Absolute(int col, int row) {
  if (col == 1 && row == 1) return "\x1b[H";
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "f";
}

// The first two numbers of a sequence's parameters (0 where one is left
// out; the moves use no more); false when they hold anything else.
struct Params {
  int n[2] = {0, 0};
  size_t count = 0;
};

bool Numbers(std::string_view params, Params& out) {
  size_t pos = 0;
  for (;;) {
    const size_t end = std::min(params.find(';', pos), params.size());
    int n = 0;
    if (end > pos) {
      const auto [p, ec] = std::from_chars(params.data() + pos, params.data() + end, n);
      if (ec != std::errc() || p != params.data() + end || n > 9999) return false;
    }
    if (out.count < 2) out.n[out.count] = n;
    ++out.count;
    if (end == params.size()) return true;
    pos = end + 1;
  }
}

int Param(const Params& p, size_t i) { return i < p.count && p.n[i] > 0 ? p.n[i] : 1; }

}  // namespace

void CallerCursor::Sent(std::string_view bytes) {
  const auto printable = [](char ch) {
    const auto c = static_cast<uint8_t>(ch);
    return c >= 32 && c != 127;
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Most of a screen is text: a run of printable bytes moves the cursor
    // at once, as that many Printed() would.
    if (state_ == State::Text && printable(bytes[i])) {
      size_t n = 1;
      while (i + n < bytes.size() && printable(bytes[i + n])) ++n;
      if (known_) PrintedRun(n);
      i += n - 1;
      continue;
    }
    Byte(static_cast<uint8_t>(bytes[i]));
  }
}

void CallerCursor::Place(int col, int row) {
  known_ = col >= 1 && col <= kCols && row >= 1 && row <= kRows;
  col_ = col;
  row_ = row;
}

void CallerCursor::Byte(uint8_t c) {
  switch (state_) {
    case State::Text:
      TextByte(c);
      return;
    case State::Escape:
      // Only control sequences are followed; ESC 7, ESC 8 and the like
      // leave the cursor wherever the terminal puts it.
      if (c == '[') {
        state_ = State::Sequence;
        params_.clear();
        return;
      }
      known_ = false;
      state_ = State::Text;
      return;
    case State::Sequence:
      if (c >= 0x20 && c <= 0x3f) {
        params_ += static_cast<char>(c);
        return;
      }
      state_ = State::Text;
      if (c >= 0x40 && c <= 0x7e)
        SequenceEnd(static_cast<char>(c));
      else
        known_ = false;  // a control code inside a sequence: the terminals differ
      return;
  }
}

void CallerCursor::TextByte(uint8_t c) {
  if (c == kEsc) {
    state_ = State::Escape;
    return;
  }
  if (c == '\r') {
    col_ = 1;
    return;
  }
  if (!known_) return;
  if (c == 7) return;  // the bell
  if (c == '\n') {
    // Some terminals also return the carriage on a line feed, and the last
    // row scrolls on one and not on another.
    known_ = col_ == 1 && row_ < kRows;
    ++row_;
    return;
  }
  if (c == '\b') {
    known_ = col_ > 1;
    --col_;
    return;
  }
  if (c < 32 || c == 127) {
    known_ = false;
    return;
  }
  Printed();
}

void CallerCursor::SequenceEnd(char final) {
  Params p;
  if (!params_.empty() && params_[0] == '?') {
    // Showing or hiding the cursor leaves it in place; another mode (the
    // origin, the wrap) may change what a move or a write does.
    if (params_ != "?25" || (final != 'h' && final != 'l')) known_ = false;
    return;
  }
  if (!Numbers(params_, p)) {
    known_ = false;
    return;
  }
  switch (final) {
    case 'm': case 'K': return;  // colours, and a line's erasure
    case 'H': case 'f': Place(Param(p, 1), Param(p, 0)); return;
    default: break;
  }
  if (!known_) return;
  const int n = Param(p, 0);
  switch (final) {
    case 'A': Place(col_, row_ - n); return;
    case 'B': Place(col_, row_ + n); return;
    case 'C': Place(col_ + n, row_); return;
    case 'D': Place(col_ - n, row_); return;
    default: known_ = false; return;  // a clear among them: not every terminal homes on one
  }
}

std::string CallerCursor::MoveTo(int col, int row) const {
  std::string best = Absolute(col, row);
  if (!known_) return best;
  std::string vertical;
  if (row < row_) vertical = Csi(row_ - row, 'A');
  if (row > row_) vertical = Csi(row - row_, 'B');
  std::vector<std::string> across;
  if (col == col_) across.emplace_back();
  if (col > col_) across.push_back(Csi(col - col_, 'C'));
  if (col < col_) {
    across.push_back(Csi(col_ - col, 'D'));
    if (col_ - col <= kMostBackspaces) across.emplace_back(static_cast<size_t>(col_ - col), '\b');
  }
  across.push_back(col == 1 ? std::string("\r") : "\r" + Csi(col - 1, 'C'));
  for (const std::string& a : across)
    if (vertical.size() + a.size() < best.size()) best = vertical + a;
  return best;
}

}  // namespace kiv::term
