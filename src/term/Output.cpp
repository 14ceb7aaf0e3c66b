/*
 * Shows the same text on the caller's terminal and the sysop's screen, the caller first, with one
 * record of colours and line count for both. Coded text is cut at its backticks: plain runs go
 * through WriteRaw, and the codes become colour changes, line ends, clears or pauses. Text for the
 * caller passes through SendRemote, which drops it when the node is local or has no line, and
 * keeps the cursor tracker in step. Colour changes are ignored until SetColourReady has turned
 * them on.
 */
#include "term/Output.h"

#include <algorithm>

#include "term/Ansi.h"
#include "term/CallerLine.h"
#include "term/Pictures.h"
#include "util/ColourCodes.h"

namespace kiv::term {

namespace {
constexpr int kLinesPerPage = 23;
}

bool Output::Remote() const { return !localMode_ && line_ != nullptr; }

void Output::SendRemote(std::string_view text) {
  if (!Remote() || text.empty()) return;
  callerCursor_.Sent(text);
  line_->SendText(text);
}

void Output::PurgeCaller() {
  if (!Remote()) return;
  line_->PurgeOutput();
  callerCursor_.Forget();  // what was thrown away may have moved it
}

void Output::LocalText(std::string_view text) {
  if (localAnsi_)
    ansi_.AnsiWrite(text);
  else
    pf_.screen.Write(text);
}

void Output::LocalLine(std::string_view text) {
  if (localAnsi_) {
    ansi_.AnsiWrite(text);
    ansi_.AnsiWrite("\r\n");
  } else {
    pf_.screen.WriteLine(text);
  }
}

// Line ends inside the text are not counted for the page pause; only WriteRawLine counts.
void Output::WriteRaw(std::string_view text) {
  SendRemote(text);
  LocalText(text);
}

void Output::WritePictures(std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (!TerminalActsOn(c)) continue;
    // The plain run before the code goes out first, so both screens keep the order of the text.
    if (i > start) WriteRaw(text.substr(start, i - start));
    if (Remote()) {
      line_->SendPicture(c);
      callerCursor_.Forget();  // a picture's width is the caller's font's
    }
    pf_.screen.WriteGlyph(c);
    start = i + 1;
  }
  if (start < text.size()) WriteRaw(text.substr(start));
}

void Output::WriteRawLine(std::string_view text) {
  if (Remote()) {
    SendRemote(text);
    SendRemote("\r\n");
  }
  LocalLine(text);
  // From a count of 1, the 23rd line makes it 24 and ends the page. The count starts again even
  // when pausing is off.
  if (++lineCount_ > kLinesPerPage) {
    lineCount_ = 1;
    if (screenPause_) PagePause();
  }
}

void Output::SetForeground(int c) {
  if (c < 0 || c > 31 || c == currentForeground_ || !colourReady_) return;
  if (localColour_) pf_.screen.SetForeground(c);
  const int old = currentForeground_;
  // Recorded even when nothing is sent, since the early return above compares against it.
  currentForeground_ = static_cast<uint8_t>(c);
  if (graphicsMode_ <= 1 || localMode_) return;
  const std::string p = ForegroundSequence(old, c, currentBackground_);
  if (p.empty()) {
    SendRemote("\x1b[0m");
    return;
  }
  char seq[24] = "\x1b[";
  // At most 21 characters are copied after the two of the prefix, so the closing 'm' lands at
  // index 23 at the latest, the last of the buffer.
  const size_t n = 2 + p.copy(seq + 2, sizeof seq - 3);
  seq[n] = 'm';
  SendRemote(std::string_view(seq, n + 1));
}

void Output::SetBackground(int c) {
  if (c < 0 || c > 7 || c == currentBackground_ || !colourReady_) return;
  if (localColour_) pf_.screen.SetBackground(c);
  currentBackground_ = static_cast<uint8_t>(c);
  if (graphicsMode_ <= 1 || localMode_) return;
  // Grey on black is what a full reset gives, and it is one byte shorter than a background code.
  if (currentForeground_ == 7 && c == 0) {
    SendRemote("\x1b[0m");
    return;
  }
  const int code = AnsiBackgroundCode(c);  // 40 to 47
  const char seq[] = {'\x1b', '[', static_cast<char>('0' + code / 10), static_cast<char>('0' + code % 10), 'm'};
  SendRemote(std::string_view(seq, sizeof seq));
}

void Output::MoveCursor(int column, int row) {
  column = std::clamp(column, 1, 80);
  row = std::clamp(row, 1, 24);
  pf_.screen.GotoXY(column, row);
  // The page count follows the cursor: after a move to row 20, the fourth line written ends the
  // page.
  lineCount_ = static_cast<int16_t>(row);
  if (Remote()) SendRemote(callerCursor_.MoveTo(column, row));
}

void Output::ClearScreen() {
  // Terminals of the VT family leave the cursor where it was on a clear; the
  // full-screen views must start at the top left on every one of them.
  SendRemote("\x1b[2J\x1b[H");
  pf_.screen.ClearWindow();
  lineCount_ = 1;
}

void Output::ResetCallerTerminal() {
  SendRemote("\x1b[0m\x1b[?25h");
  currentForeground_ = 7;
  currentBackground_ = 0;
}

void Output::ShowError(std::string_view coded) {
  if (pf_.screen.CursorCol() != 1) WriteRawLine("");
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
    // For "`r4Hi" the position passed is that of the '4'; it comes back at the 'H', where the next
    // plain run starts.
    CodedCharacter(code, text, pos);
  }
}

// One code after a backtick; `pos` is just past the code and moves on past
// anything more the code takes.
void Output::CodedCharacter(char code, std::string_view text, size_t& pos) {
  if (const int fg = util::PlainForeground(code); fg >= 0) {
    SetForeground(fg);
    return;
  }
  switch (code) {
    case '*': SetForeground(0); return;
    case 'b': SetForeground(20); return;
    case 'y': SetForeground(30); return;
    case '^': SetForeground(31); return;
    case 'r':
      if (pos < text.size()) {
        // The character after the code is used up even when it is no digit from 0 to 7, and then
        // the background stays.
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
    case ';': lineCount_ = 1; return;
    default: return;
  }
}

}  // namespace kiv::term
