#include "term/Output.h"

#include <algorithm>

#include "term/Ansi.h"
#include "term/CallerLine.h"
#include "term/Kit.h"

namespace kiv::term {

namespace {
constexpr int kLinesPerPage = 23;
}

bool Output::Remote() const { return !LocalMode && kit_.line != nullptr; }

void Output::SendRemote(std::string_view text) {
  if (!Remote()) return;
  kit_.line->SendText(text);
}

void Output::LocalText(std::string_view text) {
  if (LocalAnsi && kit_.ansi)
    kit_.ansi->AnsiWrite(text);
  else
    kit_.pf.screen.Write(text);
}

void Output::LocalLine(std::string_view text) {
  if (LocalAnsi && kit_.ansi) {
    kit_.ansi->AnsiWrite(text);
    kit_.ansi->AnsiWrite("\r\n");
  } else {
    kit_.pf.screen.WriteLine(text);
  }
}

void Output::WriteRaw(std::string_view text) {
  SendRemote(text);
  LocalText(text);
}

void Output::WriteRawLine(std::string_view text) {
  if (Remote()) {
    SendRemote(text);
    SendRemote("\r\n");
  }
  LocalLine(text);
  if (++LineCount > kLinesPerPage) {
    LineCount = 1;
    if (ScreenPause) PagePause();
  }
}

void Output::SetForeground(int c) {
  if (c < 0 || c > 31 || c == CurrentForeground || !ColourReady) return;
  if (LocalColour) kit_.pf.screen.SetForeground(c);
  const int old = CurrentForeground;
  CurrentForeground = static_cast<uint8_t>(c);
  if (GraphicsMode <= 1 || LocalMode) return;
  const std::string p = ForegroundSequence(old, c, CurrentBackground);
  SendRemote(p.empty() ? "\x1b[0m" : "\x1b[" + p + "m");
}

void Output::SetBackground(int c) {
  if (c < 0 || c > 7 || c == CurrentBackground || !ColourReady) return;
  if (LocalColour) kit_.pf.screen.SetBackground(c);
  CurrentBackground = static_cast<uint8_t>(c);
  if (GraphicsMode <= 1 || LocalMode) return;
  if (CurrentForeground == 7 && c == 0)
    SendRemote("\x1b[0m");
  else
    SendRemote("\x1b[" + std::to_string(AnsiBackgroundCode(c)) + "m");
}

void Output::MoveCursor(int column, int row) {
  column = std::clamp(column, 1, 80);
  row = std::clamp(row, 1, 24);
  kit_.pf.screen.GotoXY(column, row);
  LineCount = static_cast<int16_t>(row);
  SendRemote("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "f");
}

void Output::ClearScreen() {
  // Terminals of the VT family leave the cursor where it was on a clear; the
  // full-screen views must start at the top left on every one of them.
  SendRemote("\x1b[2J\x1b[H");
  kit_.pf.screen.ClearWindow();
  LineCount = 1;
}

void Output::ResetCallerTerminal() {
  SendRemote("\x1b[0m\x1b[?25h");
  CurrentForeground = 7;
  CurrentBackground = 0;
}

void Output::ShowError(std::string_view coded) {
  if (kit_.pf.screen.CursorCol() != 1) WriteRawLine("");
  WriteCodedLine(coded);
}

void Output::WriteCodedLine(std::string_view text) {
  WriteCoded(text);
  WriteRawLine("");
}

void Output::WriteCoded(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    // Plain runs go out whole: the same bytes, far fewer calls.
    const size_t tick = std::min(text.find('`', pos), text.size());
    if (tick > pos) WriteRaw(text.substr(pos, tick - pos));
    pos = tick;
    if (pos >= text.size()) break;
    if (pos + 1 >= text.size()) break;  // a lone backtick at the end is dropped
    const char code = text[pos + 1];
    pos += 2;
    CodedCharacter(code, text, pos);
  }
}

// One code after a backtick; `pos` is just past the code and moves on past
// anything more the code takes.
void Output::CodedCharacter(char code, std::string_view text, size_t& pos) {
  switch (code) {
    case '1': case '2': case '3': case '4': case '5':
    case '6': case '7': case '8': case '9':
      SetForeground(code - '0');
      return;
    case '0': SetForeground(10); return;
    case '!': SetForeground(11); return;
    case '@': SetForeground(12); return;
    case '#': SetForeground(13); return;
    case '$': SetForeground(14); return;
    case '%': SetForeground(15); return;
    case '*': SetForeground(0); return;
    case 'b': SetForeground(20); return;
    case 'y': SetForeground(30); return;
    case '^': SetForeground(31); return;
    case 'r':
      if (pos < text.size()) {
        const char b = text[pos++];
        if (b >= '0' && b <= '7') SetBackground(b - '0');
      }
      return;
    case '\\': WriteRawLine(""); return;
    case '~': WriteRaw("`"); return;
    case 'c':
      ClearScreen();
      WriteRawLine("");
      WriteRawLine("");
      return;
    case 's': Spinner(); return;
    case 'k': MorePrompt(); return;
    case 'w': case 'W': Pause(1); return;
    case 'l': case 'L': Pause(40); return;
    case ';': LineCount = 1; return;
    default: return;
  }
}

}  // namespace kiv::term
