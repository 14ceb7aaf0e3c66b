#pragma once
// The caller's screen and the sysop's, each fed from its own
// pseudo-terminal: for end-to-end tests that check the two screens agree.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>

#include "support/CallerScreen.h"

namespace kiv::test {

constexpr int kPatienceMs = 20000;  // generous: the sanitizers slow the start
constexpr int kQuietMs = 300;       // a spell this long without a byte on either line

using Clock = std::chrono::steady_clock;

inline int MsLeft(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The caller's line and the sysop's terminal, each read into its own screen.
class TwoScreens {
 public:
  // The caller's terminal takes code page 437 unless `callerBytes` says UTF-8.
  TwoScreens(int callerFd, int sysopFd, CallerScreen::Bytes callerBytes = CallerScreen::Bytes::Cp437)
      : caller(callerBytes), fds_{callerFd, sysopFd} {}

  // Reads what either side sends; false once `ms` passed without a byte.
  bool Read(int ms) {
    pollfd p[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
    if (::poll(p, 2, ms) <= 0) return false;
    bool got = false;
    for (int i = 0; i < 2; ++i) {
      if (!(p[i].revents & POLLIN)) continue;
      char buf[4096];
      const ssize_t n = ::read(fds_[i], buf, sizeof buf);
      if (n <= 0) continue;
      (i == 0 ? caller : sysop).Feed(std::string_view(buf, static_cast<size_t>(n)));
      got = true;
    }
    return got;
  }

  // Reads until the caller's screen has `ch` at (col, row).
  bool CallerHas(int col, int row, char ch) {
    const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (caller.RowText(row)[col - 1] != ch) {
      if (MsLeft(end) == 0) return false;
      Read(50);
    }
    return true;
  }
  bool CallerShows(int row, const std::string& text) {
    const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (caller.RowText(row).find(text) == std::string::npos) {
      if (MsLeft(end) == 0) return false;
      Read(50);
    }
    return true;
  }

  // Reads until both lines are quiet and the two screens agree on rows 1-24
  // (the time box ticks, so one side may briefly be a second ahead). Returns
  // the cells that still differ when patience runs out; empty when none.
  std::string Settle() {
    const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
    for (;;) {
      while (MsLeft(end) > 0 && Read(kQuietMs)) {
      }
      std::string diff = Differences();
      if (diff.empty() || MsLeft(end) == 0) return diff;
      Read(kQuietMs);
    }
  }

  std::string Differences() const {
    std::ostringstream out;
    int shown = 0;
    for (int row = 1; row <= 24; ++row) {
      const std::string a = caller.RowText(row), b = sysop.RowText(row);
      for (int col = 1; col <= CallerScreen::kCols; ++col) {
        const PcColour ca = caller.ColourAt(col, row), cb = sysop.ColourAt(col, row);
        if (a[col - 1] == b[col - 1] && SameLook(a[col - 1], ca, cb)) continue;
        if (shown++ < 12)
          out << "(" << col << "," << row << ") caller " << Code(a[col - 1]) << ca << " sysop "
              << Code(b[col - 1]) << cb << "\n";
      }
    }
    if (shown > 12) out << "... " << shown << " cells differ\n";
    return out.str();
  }

  CallerScreen caller;
  CallerScreen sysop{CallerScreen::Bytes::Utf8};

 private:
  // A blank shows its background only; its foreground is never seen.
  static bool SameLook(char ch, const PcColour& a, const PcColour& b) {
    if (ch == ' ') return a.bg == b.bg;
    return a == b;
  }
  static int Code(char ch) { return static_cast<uint8_t>(ch); }

  int fds_[2];
};

}  // namespace kiv::test
