#include "term/Output.h"

#include <string_view>

namespace kiv::term {

namespace {

// PC colour order is blue-green-red, ANSI's is red-green-blue.
constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// 0: normal, 1: bright, 2: blinking, 3: bright and blinking.
int Group(int colour) { return (colour / 8) & 3; }

}  // namespace

int AnsiForegroundCode(int colour) { return 30 + kAnsiOrder[colour & 7]; }
int AnsiBackgroundCode(int colour) { return 40 + kAnsiOrder[colour & 7]; }

// Built in place: a colour change is sent for nearly every cell the bar
// draws, and a string made of pieces would cost more than the bytes sent.
std::string ForegroundSequence(int from, int to, int bg) {
  if (to == 7 && bg == 0) return {};
  const int o = Group(from);
  // Bold and blink can only be added by a code; taking either away needs a
  // reset, which also loses the background, so that is sent again.
  std::string_view prefix;
  bool reset = false;
  switch (Group(to)) {
    case 0:
      reset = o != 0;
      prefix = reset ? "0;" : "";
      break;
    case 1:
      reset = o >= 2;
      prefix = o == 0 ? "1;" : o == 1 ? "" : "0;1;";
      break;
    case 2:
      reset = o == 1 || o == 3;
      prefix = o == 0 ? "5;" : o == 2 ? "" : "0;5;";
      break;
    default:
      prefix = o == 0 ? "1;5;" : o == 1 ? "5;" : o == 2 ? "1;" : "";
      break;
  }
  const int fg = AnsiForegroundCode(to);
  char text[12];
  size_t n = prefix.copy(text, prefix.size());
  text[n++] = static_cast<char>('0' + fg / 10);
  text[n++] = static_cast<char>('0' + fg % 10);
  if (reset && bg != 0) {
    const int back = AnsiBackgroundCode(bg);
    text[n++] = ';';
    text[n++] = static_cast<char>('0' + back / 10);
    text[n++] = static_cast<char>('0' + back % 10);
  }
  return {text, n};
}

}  // namespace kiv::term
