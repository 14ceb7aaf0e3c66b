#include "term/HotKeys.h"

#include <string>
#include <string_view>

#include "platform/ExitChain.h"
#include "term/Input.h"
#include "util/ScreenSave.h"

namespace kiv::term {

namespace {

// The letter of each ALT key's second code, by position; digits mark codes
// that have no letter. The hot keys' own table: its N and M stand the other
// way round from the keyboard's rows (platform::scan), and stay so.
constexpr std::string_view kKeyLetters = "2123456789012345QWERTYUIOP1234ASDFGHJKL12345ZXCVBMN";

constexpr int kHelpWidth = 30;

}  // namespace

char HotKeys::LetterOf(uint8_t code) {
  if (code >= kKeyLetters.size()) return 0;
  const char c = kKeyLetters[code];
  return (c >= 'A' && c <= 'Z') ? c : 0;
}

void HotKeys::Register(char letter, std::string description, Handler handler) {
  Slot& s = slots_[static_cast<size_t>(letter - 'A')];
  s.description = std::move(description);
  s.handler = std::move(handler);
}

void HotKeys::SetUpHotKeys() {
  slots_ = {};
  Register('I', "System Info", [this] {
    if (nodeInfo_) nodeInfo_();
  });
  Register('C', "Forced Chat", [this] { chat_.Run(); });
  Register('H', "Help", [this] { ShowHelp(); });
  Register('T', "Twit", [] { platform::Halt(0); });
}

bool HotKeys::DispatchHotKey(uint8_t code) {
  if (code == 27 || code > 50) return false;
  const char letter = LetterOf(code);
  if (letter == 0) return false;
  const Slot& s = SlotOf(letter);
  if (!s.handler) return false;
  s.handler();
  return true;
}

// The help box, for the sysop's eyes only.
void HotKeys::ShowHelp() {
  auto& screen = pf_.screen;
  const uint8_t attr = screen.Attr();
  // A copy of its own, not the kit's shared one: the help can open in a chat.
  util::ScreenSave saved(pf_.screen);
  saved.Save();
  screen.ClearWindow();
  screen.WriteLine("");
  screen.WriteLine("");
  screen.SetForeground(14);
  const std::string rule(kHelpWidth, '\xC4');
  std::string title = " QORV 2 Hot-Key Help";
  title.resize(kHelpWidth, ' ');
  screen.WriteLine("\xDA" + rule + "\xBF");
  screen.WriteLine("\xB3" + title + "\xB3");
  screen.WriteLine("\xC0" + rule + "\xD9");
  screen.WriteLine("");
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const Slot& s = SlotOf(letter);
    if (!s.handler) continue;
    screen.SetForeground(11);
    screen.Write("ALT-" + std::string(1, letter) + ":  ");
    screen.SetForeground(7);
    screen.WriteLine(s.description);
  }
  screen.GotoXY(1, 20);
  screen.SetForeground(10);
  screen.Write("- Any key to continue -");
  input_.WaitLocalKey();
  screen.SetAttr(attr);
  saved.Restore();
}

}  // namespace kiv::term
