#include <string>

#include "term/Input.h"
#include "term/Output.h"

namespace kiv::term {

namespace {

constexpr uint8_t kCtrlN = 14;
// Long enough for the rest of a cursor key's sequence to arrive.
constexpr int kEscapePauseMs = 20;

// After an Escape (or inside a sequence) the rest may still be on the wire:
// wait for the next byte, up to the pause and no longer. Any other key is
// handed on at once, so a fast typist or a paste is not held back.
bool NextKeyWithin(Input& input, platform::Clock& clock, int ms) {
  for (int waited = 0; !input.KeyWaiting(); ++waited) {
    if (waited >= ms) return false;
    clock.WaitForInput(1);
  }
  return true;
}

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

// The cursor keys and the keypad's characters are the only sequences a key
// reader hands out.
uint8_t CursorCode(SequenceKey k, uint8_t typed) {
  switch (k) {
    case SequenceKey::Typed: return typed;
    case SequenceKey::Up: return key::kUp;
    case SequenceKey::Down: return key::kDown;
    case SequenceKey::Right: return key::kRight;
    case SequenceKey::Left: return key::kLeft;
    default: return 0;
  }
}

}  // namespace

Input::SequenceRead Input::ReadSequence() {
  KeySequence sequence;
  for (;;) {
    const uint8_t b = WaitKey();
    const KeySequence::Step step = sequence.Feed(b);
    if (step != KeySequence::Step::More) return {step, sequence.Key(), b, sequence.Typed()};
  }
}

uint8_t Input::ReadChar() {
  output_.SetLineCount(1);
  for (;;)
    if (const std::optional<uint8_t> k = NextChar(true)) return *k;
}

// Taken off only while something waits: a byte that makes no key is dropped
// and never waited past.
std::optional<uint8_t> Input::ReadCharIfWaiting() {
  output_.SetLineCount(1);
  while (heldKey_ != 0 || KeyWaiting())
    if (const std::optional<uint8_t> k = NextChar(false)) return k;
  return std::nullopt;
}

std::optional<uint8_t> Input::NextChar(bool wait) {
  uint8_t k;
  if (heldKey_ != 0) {
    k = heldKey_;
    heldKey_ = 0;
  } else if (wait) {
    k = WaitKey();
  } else {
    bool took = false;
    k = TakeKey(took);
  }
  if (k == 0 || k == kCtrlN) return std::nullopt;
  if (k != key::kEscape || !NextKeyWithin(*this, pf_.clock, kEscapePauseMs)) return k;
  const SequenceRead s = ReadSequence();
  // Ctrl-N is never handed out, not even after an Escape.
  const uint8_t last = s.last == kCtrlN ? 0 : s.last;
  switch (s.step) {
    case KeySequence::Step::NotSequence:
      heldKey_ = last;
      return key::kEscape;
    case KeySequence::Step::Cut:
      heldKey_ = last;  // the sequence is dropped, the key that cut it is not
      return std::nullopt;
    default:
      if (const uint8_t c = CursorCode(s.key, s.typed)) return c;
      return std::nullopt;  // any other key's sequence: swallowed whole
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
