#pragma once
// Two-screen output: every text goes to the local screen and, unless the node
// is local, to the caller's terminal, with the backtick colour codes turned
// into the shortest ANSI colour changes. Also counts lines for the MORE pause.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "files/SharedFiles.h"
#include "platform/Platform.h"
#include "term/CallerCursor.h"


namespace kiv::term {

class Ansi;
class CallerLine;
class Input;

class Output final : public files::ErrorReporter {
 public:
  // Keeps its neighbours only; the MORE prompt reads its key through input.
  Output(const platform::Platform& pf, Ansi& ansi, Input& input) : pf_(pf), ansi_(ansi), input_(input) {}

  // The caller's line once it is open; none in local play and before.
  void SetLine(CallerLine* line) {
    line_ = line;
    callerCursor_.Forget();
  }
  CallerLine* Line() const { return line_; }
  // Text goes to the caller too: a line is open and the node is not local.
  bool Remote() const;

  // What the terminal shows now and how text is written; the start-up sets
  // it, the rest of the kit reads it.
  uint8_t CurrentForeground() const { return currentForeground_; }
  uint8_t CurrentBackground() const { return currentBackground_; }
  uint8_t DefaultForeground() const { return defaultForeground_; }
  bool ColourReady() const { return colourReady_; }
  bool LocalMode() const { return localMode_; }
  uint8_t GraphicsMode() const { return graphicsMode_; }
  bool LocalColour() const { return localColour_; }
  bool LocalAnsi() const { return localAnsi_; }
  int16_t LineCount() const { return lineCount_; }
  bool ScreenPause() const { return screenPause_; }

  void SetLocalMode(bool local) {
    localMode_ = local;
    callerCursor_.Forget();
  }
  void SetGraphicsMode(uint8_t mode) { graphicsMode_ = mode; }
  void SetLocalColour(bool on) { localColour_ = on; }
  void SetLocalAnsi(bool on) { localAnsi_ = on; }
  void SetColourReady(bool ready) { colourReady_ = ready; }
  void SetScreenPause(bool on) { screenPause_ = on; }
  // The MORE pause counts from here (1: a fresh page).
  void SetLineCount(int16_t n) { lineCount_ = n; }
  // The colours the terminal is taken to show, without sending anything.
  void AssumeColours(uint8_t foreground, uint8_t background) {
    currentForeground_ = foreground;
    currentBackground_ = background;
  }

  void WriteRaw(std::string_view text);
  // Text in which every byte is a character to show, none a command: a
  // code the caller's terminal would act on goes as its picture, and the
  // sysop's screen draws it as the PC does.
  void WritePictures(std::string_view text);
  void WriteRawLine(std::string_view text);
  void SendRemote(std::string_view text);
  // Throws away what is still queued for the caller.
  void PurgeCaller();
  void WriteCoded(std::string_view text);
  void WriteCodedLine(std::string_view text);
  void SetForeground(int colour);
  void SetBackground(int colour);
  void MoveCursor(int column, int row);
  void ClearScreen();
  // Plain colours and a visible cursor on the caller's terminal, as the BBS
  // expects to find it when the door hands the line back.
  void ResetCallerTerminal();
  // Draws the caller's screen again from the local one (after the caller's
  // window changed under it).
  void RepaintCaller();
  void MorePrompt();
  void MoreThenMail();
  void PagePause();

  // Local-only writer for the start-up and sysop screens.
  void LocalWrite(std::string_view text);
  void LocalWriteLine(std::string_view text);
  void LocalMorePrompt();

  // The mail reader, filled in by the host layer; true when it showed mail.
  void SetMailReader(std::function<bool()> reader) { mailReader_ = std::move(reader); }

  // files::ErrorReporter: the retry's error on both screens.
  void ShowError(std::string_view coded) override;

 private:
  void LocalText(std::string_view text);
  void LocalLine(std::string_view text);
  void CodedCharacter(char code, std::string_view text, size_t& pos);
  void ErasePrompt();
  void Spinner();
  void Pause(int hundredths);
  int ReadKeyForPause();

  platform::Platform pf_;
  Ansi& ansi_;
  Input& input_;
  CallerLine* line_ = nullptr;
  CallerCursor callerCursor_;  // the caller's own, which the local screen's need not match
  uint8_t currentForeground_ = 7;
  uint8_t currentBackground_ = 0;
  uint8_t defaultForeground_ = 7;
  bool colourReady_ = false;
  bool localMode_ = true;
  uint8_t graphicsMode_ = 3;
  bool localColour_ = true;
  bool localAnsi_ = false;
  int16_t lineCount_ = 1;
  bool screenPause_ = false;
  std::function<bool()> mailReader_;
  std::string localLine_;  // the local-only line so far, for the console's log
};

// The ANSI colour parameter text that takes the terminal from colour `from`
// to colour `to` (both 0..31) with background `bg`; empty for "[0m".
std::string ForegroundSequence(int from, int to, int bg);

// The ANSI SGR numbers of a PC colour (taken modulo 8): 30..37 and 40..47.
int AnsiForegroundCode(int colour);
int AnsiBackgroundCode(int colour);

}  // namespace kiv::term
