#include "serial/CharsetProbe.h"

#include <algorithm>
#include <string_view>

namespace kiv::serial {

namespace {

// The character, "é" in UTF-8, is written at the start of the line, and the
// line is blanked again afterwards whichever way it was shown.
constexpr std::string_view kProbe = "\r\xC3\xA9\x1b[6n\x1b[999;999H\x1b[6n";
constexpr std::string_view kErase = "\r  \r";

void SendAll(term::CallerLine& line, std::string_view bytes) {
  for (char c : bytes) line.Send(static_cast<uint8_t>(c));
}

struct Report {
  int row = 0, column = 0;
};

// Finds ESC [ row ; column R in what came; a column of 0 when none is there
// yet. The report is taken out of `got`.
Report TakeReport(std::string& got) {
  for (size_t at = got.find('\x1b'); at != std::string::npos; at = got.find('\x1b', at + 1)) {
    size_t i = at + 1;
    if (i >= got.size() || got[i] != '[') continue;
    int numbers[2] = {0, 0};
    int which = 0;
    bool digits = false;
    for (++i; i < got.size(); ++i) {
      const char c = got[i];
      if (c >= '0' && c <= '9' && numbers[which] < 1000) {
        numbers[which] = numbers[which] * 10 + (c - '0');
        digits = true;
      } else if (c == ';' && which == 0 && digits) {
        which = 1;
        digits = false;
      } else {
        break;
      }
    }
    if (i < got.size() && got[i] == 'R' && which == 1 && digits) {
      got.erase(at, i + 1 - at);
      return {numbers[0], numbers[1]};
    }
  }
  return {};
}

int32_t MsSince(platform::Clock& clock, int32_t start) {
  int32_t waited = (clock.Now().Hundredths() - start) * 10;
  return waited < 0 ? waited + 24 * 3600 * 1000 : waited;  // midnight passed
}

}  // namespace

bool TerminalSpeaksUtf8(term::CallerLine& line, platform::Clock& clock, std::string& typed,
                        term::WindowSize& window, int waitMs) {
  SendAll(line, kProbe);
  const int32_t start = clock.Now().Hundredths();
  int column = 0;
  int32_t columnAt = 0;
  for (;;) {
    while (line.DataWaiting()) typed.push_back(static_cast<char>(line.Receive()));
    if (column == 0) {
      column = TakeReport(typed).column;
      columnAt = MsSince(clock, start);
    }
    if (column != 0) {
      const Report size = TakeReport(typed);
      if (size.column != 0) {
        window = {size.column, size.row};
        break;
      }
    }
    if (!line.Carrier()) break;
    const int32_t waited = MsSince(clock, start);
    const int32_t until = column != 0 ? std::min<int32_t>(waitMs, columnAt + kWindowAnswerMs) : waitMs;
    if (waited >= until) break;
    clock.WaitForInput(until - waited < 50 ? until - waited : 50);
  }
  SendAll(line, kErase);
  return column == 2;
}

}  // namespace kiv::serial
