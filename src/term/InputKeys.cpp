#include <string>

#include "term/Input.h"
#include "term/Kit.h"
#include "term/Output.h"

namespace kiv::term {

namespace {

constexpr uint8_t kCtrlN = 14;
// Long enough for the rest of a cursor key's sequence to arrive.
constexpr int kEscapePauseMs = 20;

uint8_t Upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

// The key-choice rule shared by both keyboards: an allowed key, or Enter for
// the first (default) one; 0 for anything else.
uint8_t Choice(uint8_t k, std::string_view allowed) {
  if (k == key::kEnter) return allowed.empty() ? key::kEnter : Upper(static_cast<uint8_t>(allowed[0]));
  const uint8_t u = Upper(k);
  for (char a : allowed)
    if (Upper(static_cast<uint8_t>(a)) == u) return u;
  return 0;
}

}  // namespace

uint8_t Input::ReadChar() {
  if (kit_.output) kit_.output->LineCount = 1;
  for (;;) {
    if (HeldKey != 0) {
      const uint8_t held = HeldKey;
      HeldKey = 0;
      return held;
    }
    const uint8_t k = WaitKey();
    if (k == kCtrlN) continue;
    kit_.pf.clock.Sleep(kEscapePauseMs);
    if (k != key::kEscape || !KeyWaiting()) return k;
    const uint8_t k2 = WaitKey();
    if (k2 != '[') {
      // Ctrl-N is never handed out, not even after an Escape.
      HeldKey = k2 == kCtrlN ? 0 : k2;
      return key::kEscape;
    }
    uint8_t k3 = WaitKey();
    if (k3 >= '1' && k3 <= '9' && KeyWaiting()) k3 = WaitKey();
    switch (k3) {
      case 'A': return key::kUp;
      case 'B': return key::kDown;
      case 'C': return key::kRight;
      case 'D': return key::kLeft;
      default: break;  // a sequence nobody here knows: swallowed whole
    }
  }
}

uint8_t Input::ChooseKey(std::string_view allowed) {
  for (;;)
    if (const uint8_t c = Choice(ReadChar(), allowed)) return c;
}

uint8_t Input::LocalChooseKey(std::string_view allowed) {
  for (;;) {
    const LocalKey k = WaitLocalKey();
    if (k.Extended()) continue;
    if (const uint8_t c = Choice(k.code, allowed)) return c;
  }
}

}  // namespace kiv::term
