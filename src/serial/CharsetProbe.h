#pragma once
// Asks the caller's terminal whether it speaks UTF-8: a two-byte UTF-8
// character, then a cursor-position request. A terminal that moved one
// column for it does; one that moved two, or did not answer within the wait,
// is taken for code page 437.
#include <string>

#include "platform/Clock.h"
#include "term/CallerLine.h"

namespace kiv::serial {

constexpr int kCharsetAnswerMs = 1000;

// `typed` receives whatever else the caller sent meanwhile.
bool TerminalSpeaksUtf8(term::CallerLine& line, platform::Clock& clock, std::string& typed,
                        int waitMs = kCharsetAnswerMs);

}  // namespace kiv::serial
