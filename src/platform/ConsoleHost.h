#pragma once
// Shows a TextScreen on the sysop's real terminal (ncursesw; code page 437
// through iconv) and turns the terminal's keys into PC key codes, or shows
// nothing at all (headless).
#include <memory>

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
};

// A console that shows nothing and types nothing.
class HeadlessConsole final : public ConsoleHost {
 public:
  void Present() override {}
  void Pump() override {}
  bool Headless() const override { return true; }
};

// The sysop's terminal: inFd/outFd are a tty (usually 0/1 or a named device).
std::unique_ptr<ConsoleHost> MakeTerminalConsole(TextScreen& screen, Keyboard& keys, int inFd,
                                                 int outFd, InputSignal* wake);

// Turns the bytes of a terminal's keys into PC key codes: cursor keys, Home,
// End, PgUp, PgDn, Ins, Del as two-code keys; ESC + letter and Meta-letter as
// ALT letters. Kept apart from ncurses so it can be tested alone.
class TerminalKeyDecoder {
 public:
  // Feeds one byte; completed keys go to the keyboard.
  void Feed(uint8_t byte, Keyboard& keys);
  // A lone ESC with nothing after it: emit it.
  void Flush(Keyboard& keys);
  bool Pending() const { return len_ > 0; }

 private:
  uint8_t buf_[16]{};
  int len_ = 0;
};

}  // namespace kiv::platform
