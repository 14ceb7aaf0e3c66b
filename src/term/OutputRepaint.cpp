#include <algorithm>
#include <string>

#include "platform/TextScreen.h"
#include "term/Output.h"

namespace kiv::term {

namespace {

constexpr int kCallerRows = 24;  // the sysop's status line is the local screen's alone
constexpr int kCols = 80;

// The whole SGR of a cell's attribute, from a reset: a repaint cannot know
// what the caller's terminal had on.
std::string Attribute(uint8_t attr) {
  std::string s = "\x1b[0";
  if (attr & 0x08) s += ";1";
  if (attr & 0x80) s += ";5";
  s += ";" + std::to_string(AnsiForegroundCode(attr & 7));
  s += ";" + std::to_string(AnsiBackgroundCode((attr >> 4) & 7)) + "m";
  return s;
}

// Codes a terminal acts on instead of showing go out as blanks.
char Shown(uint8_t ch) {
  switch (ch) {
    case 0: case 7: case 8: case 9: case 10: case 12: case 13: case 27: return ' ';
    default: return static_cast<char>(ch);
  }
}

}  // namespace

// The caller's screen drawn anew from the local one, which mirrors it; the
// cursor and the colours are left as the program had them.
void Output::RepaintCaller() {
  if (!Remote()) return;
  std::string s = "\x1b[2J";
  for (int row = 1; row <= kCallerRows; ++row) {
    s += "\x1b[" + std::to_string(row) + ";1f";
    int attr = -1;
    for (int col = 1; col <= kCols; ++col) {
      const platform::Cell c = pf_.screen.At(col, row);
      if (c.attr != attr) s += Attribute(c.attr);
      attr = c.attr;
      s += Shown(c.ch);
    }
  }
  s += Attribute(platform::MakeAttr(currentForeground_, currentBackground_));
  s += "\x1b[" + std::to_string(std::min(pf_.screen.CursorRow(), kCallerRows)) + ";" +
       std::to_string(pf_.screen.CursorCol()) + "f";
  SendRemote(s);
}

}  // namespace kiv::term
