#pragma once
// Shows a TextScreen on the sysop's real terminal (ncursesw; code page 437
// through iconv) and turns the terminal's keys into PC key codes, or shows
// nothing at all (headless).
#include <memory>
#include <string>
#include <string_view>

#include "platform/Keyboard.h"
#include "platform/TextScreen.h"

namespace kiv::platform {

class InputSignal;

class ConsoleHost {
 public:
  virtual ~ConsoleHost() = default;
  // Draws the cells that changed since the last call.
  virtual void Present() = 0;
  // Reads whatever the terminal has typed into the keyboard queue.
  virtual void Pump() = 0;
  virtual bool Headless() const = 0;
  virtual void Bell() {}
  // A line meant for the sysop's screen only, without colour codes: a console
  // that shows nothing may keep it elsewhere (the program's standard error).
  virtual void LogLine(std::string_view line) {}
  // A local line the sysop must still be able to read once the program has
  // ended (a fault to mend): a shown terminal writes it on standard error
  // after it is given back; a headless console has logged it already.
  virtual void KeepForEnd(std::string_view line) {}
  // True once the sysop's terminal has gone away (end of file, EIO, a hang-up).
  virtual bool Gone() const { return false; }
};

// A console that shows nothing and types nothing.
class HeadlessConsole final : public ConsoleHost {
 public:
  void Present() override {}
  void Pump() override {}
  bool Headless() const override { return true; }
};

// The sysop's terminal: inFd/outFd are a tty (usually 0/1 or a named device),
// of the type $TERM names. The console registers itself as the keyboard's
// pump and rings the bell on BEL; wake (may be null) is woken by typed keys.
// A terminal that cannot be set up gives a headless console. Switches the
// process's character type to UTF-8, which the terminal is taken to use.
// metaLetters: see TerminalKeyDecoder.
std::unique_ptr<ConsoleHost> MakeTerminalConsole(TextScreen& screen, Keyboard& keys, int inFd,
                                                 int outFd, InputSignal* wake,
                                                 bool metaLetters = false);

// A sysop's terminal smaller than the PC's screen: the status line (the last
// row) keeps the terminal's last row, the rows above it are shown from the
// top for as many as fit. The terminal row of screen row r, or 0 for a row
// not shown.
int TerminalRowOf(int screenRow, int terminalRows);
// What the sysop is told about a terminal too small for the screen; empty
// when the screen fits.
std::string SmallTerminalNotice(int terminalCols, int terminalRows);

// Turns the bytes of a terminal's keys into PC key codes: cursor keys, Home,
// End, PgUp, PgDn, Ins, Del as two-code keys; ESC + letter and Meta-letter as
// ALT letters; DEL as backspace; a UTF-8 character as its code page 437
// code. Sequences it does not know are swallowed whole. Kept apart from
// ncurses so it can be tested alone.
class TerminalKeyDecoder {
 public:
  // metaLetters: the terminal sends Meta-letter as the letter with the high
  // bit set. Off, bytes with the high bit set are read as UTF-8: a character
  // code page 437 has becomes its code, one it lacks is dropped, and bytes
  // that are not UTF-8 pass through unchanged.
  explicit TerminalKeyDecoder(bool metaLetters = false) : meta_(metaLetters) {}
  // Feeds one byte; completed keys go to the keyboard.
  void Feed(uint8_t byte, Keyboard& keys);
  // No more bytes came: a lone ESC is emitted, ESC O is ALT-O, a cut-off
  // sequence is dropped and a cut-off UTF-8 character passes through.
  void Flush(Keyboard& keys);
  bool Pending() const { return state_ != State::Idle || utf8Len_ > 0; }

 private:
  enum class State { Idle, Esc, Csi, Ss3, LinuxFn };
  void FeedIdle(uint8_t byte, Keyboard& keys);
  void FinishCsi(uint8_t final, Keyboard& keys);
  bool FeedUtf8(uint8_t byte, Keyboard& keys);
  void PassUtf8Through(Keyboard& keys);

  bool meta_;
  State state_ = State::Idle;
  int param_ = 0;        // first numeric parameter of a CSI sequence
  bool firstParam_ = true;
  uint8_t utf8_[4]{};  // the bytes of a UTF-8 character so far
  int utf8Len_ = 0, utf8Need_ = 0;
};

}  // namespace kiv::platform
