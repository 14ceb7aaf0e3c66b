#pragma once
// The escape sequences a caller's terminal sends for its keys, read one byte
// at a time after the ESC: CSI (ESC [ ...) and SS3 (ESC O ..., what xterm and
// PuTTY send in application mode) alike. A sequence runs through parameter
// and intermediate bytes to a final byte; only the whole of it means a key.
#include <cstdint>

namespace kiv::term {

// Typed: the application keypad's digits and Enter, the character in
// KeySequence::Typed().
enum class SequenceKey : uint8_t {
  Up, Down, Right, Left, Home, End, Insert, Delete, PageUp, PageDown, Typed, Other
};

class KeySequence {
 public:
  enum class Step {
    More,         // the sequence goes on: feed the next byte
    Done,         // complete: Key() says what it was
    NotSequence,  // the byte after ESC starts none: ESC and the byte were both typed
    Cut,          // a byte that cannot be in a sequence: it was typed, the rest is dropped
  };

  Step Feed(uint8_t byte);
  SequenceKey Key() const { return key_; }
  uint8_t Typed() const { return typed_; }

 private:
  enum class State { Start, Body };
  void Finish(uint8_t final);

  State state_ = State::Start;
  int length_ = 0;
  int number_ = 0;       // the first parameter
  bool plain_ = true;    // no second parameter, no private or intermediate byte
  bool csi_ = true;
  SequenceKey key_ = SequenceKey::Other;
  uint8_t typed_ = 0;
};

}  // namespace kiv::term
