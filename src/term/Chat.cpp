#include "term/Chat.h"

#include <string>

#include "term/Input.h"
#include "term/Output.h"
#include "util/ScreenSave.h"

namespace kiv::term {

namespace {
constexpr int kWrapColumn = 75;
constexpr int kCallerColour = 10, kSysopColour = 2;
constexpr uint8_t kDel = 127;
}  // namespace

void SysopChat::Greet() {
  auto& out = output_;
  out.WriteRawLine("");
  out.SetForeground(15);
  out.WriteRawLine("  You Are In The Presence Of A Higher Being.  (Esc to exit chat)");
  out.WriteRawLine("");
  out.SetForeground(kCallerColour);
  out.WriteRaw("  ");
}

void SysopChat::Farewell() {
  auto& out = output_;
  out.WriteRawLine("");
  out.SetForeground(15);
  out.WriteRawLine("  The Light Leaves You As Quickly As It Came.");
  out.SetForeground(out.DefaultForeground());
  out.WriteRawLine("");
}

// Moves the word being typed to a new line, or breaks a line that has no
// blank to break at.
void SysopChat::Wrap() {
  auto& out = output_;
  auto& screen = pf_.screen;
  if (wordStart_ == 0) {
    out.WriteRawLine("");
    return;
  }
  for (int guard = 0; screen.CursorCol() > wordStart_ && guard < platform::TextScreen::kCols; ++guard)
    out.WriteRaw("\b \b");
  out.WriteRawLine("");
  out.WriteRaw(word_);
  // The moved word now starts its line: if it grows past the edge again it
  // breaks there, rather than being backed up to a blank on the line above.
  wordStart_ = 0;
}

void SysopChat::Echo(uint8_t k) {
  auto& out = output_;
  auto& screen = pf_.screen;
  out.WriteRaw(std::string(1, static_cast<char>(k)));
  if (k == key::kBackspace) {
    out.WriteRaw(" \b");
    if (!word_.empty()) word_.pop_back();
  } else if (k == key::kEnter) {
    out.WriteRaw("\n");
    wordStart_ = 0;
    word_.clear();
    screen.Write("  ");  // the sysop's side only
  } else if (k == ' ') {
    wordStart_ = screen.CursorCol();
    word_.clear();
  } else {
    word_.push_back(static_cast<char>(k));
  }
  if (screen.CursorCol() > kWrapColumn) Wrap();
}

void SysopChat::Run() {
  if (active_) return;  // ALT-C pressed during the chat itself
  active_ = true;
  auto& input = input_;
  auto& out = output_;
  util::ScreenSave saved(pf_.screen);
  saved.Save();
  pf_.screen.ClearWindow();
  Greet();
  sideRemote_ = false;
  word_.clear();
  wordStart_ = 0;
  for (;;) {
    const uint8_t k = input.ReadChar();
    if (input.LastKeyRemote() != sideRemote_) {
      sideRemote_ = input.LastKeyRemote();
      out.SetForeground(sideRemote_ ? kCallerColour : kSysopColour);
    }
    if (k == key::kEscape) break;
    // DEL is the caller's backspace on most terminals, as it is the sysop's.
    Echo(k == kDel ? key::kBackspace : k);
  }
  Farewell();
  out.PagePause();
  saved.Restore();
  input.NoteChat();
  active_ = false;
}

}  // namespace kiv::term
