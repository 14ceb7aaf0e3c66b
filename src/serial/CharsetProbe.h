#pragma once
// Asks the caller's terminal whether it speaks UTF-8: a two-byte UTF-8
// character, then a cursor-position request. A terminal that moved one
// column for it does; one that moved two, or did not answer within the wait,
// is taken for code page 437. A second request, with the cursor sent as far
// as it goes, measures the terminal's window.
#include <string>

#include "platform/Clock.h"
#include "term/CallerLine.h"

namespace kiv::serial {

constexpr int kCharsetAnswerMs = 1000;

// After the column's answer, how long the window's may still take.
constexpr int kWindowAnswerMs = 100;

// `typed` receives whatever else the caller sent meanwhile, `window` the
// window the terminal reported (left as it is when it reported none).
bool TerminalSpeaksUtf8(term::CallerLine& line, platform::Clock& clock, std::string& typed,
                        term::WindowSize& window, int waitMs = kCharsetAnswerMs);
inline bool TerminalSpeaksUtf8(term::CallerLine& line, platform::Clock& clock, std::string& typed) {
  term::WindowSize unused;
  return TerminalSpeaksUtf8(line, clock, typed, unused);
}

}  // namespace kiv::serial
