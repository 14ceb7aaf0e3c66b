#include "term/Output.h"

namespace kiv::term {

namespace {

// PC colour order is blue-green-red, ANSI's is red-green-blue.
constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// 0: normal, 1: bright, 2: blinking, 3: bright and blinking.
int Group(int colour) { return (colour / 8) & 3; }

}  // namespace

int AnsiForegroundCode(int colour) { return 30 + kAnsiOrder[colour & 7]; }
int AnsiBackgroundCode(int colour) { return 40 + kAnsiOrder[colour & 7]; }

std::string ForegroundSequence(int from, int to, int bg) {
  if (to == 7 && bg == 0) return {};
  std::string n = std::to_string(AnsiForegroundCode(to));
  std::string back;
  if (bg != 0) back.append(";").append(std::to_string(AnsiBackgroundCode(bg)));
  const int o = Group(from);
  // Bold and blink can only be added by a code; taking either away needs a
  // reset, which also loses the background, so that is sent again.
  switch (Group(to)) {
    case 0:
      return o == 0 ? n : "0;" + n + back;
    case 1:
      if (o == 0) return "1;" + n;
      return o == 1 ? n : "0;1;" + n + back;
    case 2:
      if (o == 0) return "5;" + n;
      return o == 2 ? n : "0;5;" + n + back;
    default:
      if (o == 0) return "1;5;" + n;
      if (o == 1) return "5;" + n;
      if (o == 2) return "1;" + n;
      return n;
  }
}

}  // namespace kiv::term
