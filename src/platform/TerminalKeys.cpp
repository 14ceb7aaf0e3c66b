#include "platform/ConsoleHost.h"

namespace kiv::platform {
namespace {

constexpr uint8_t kEsc = 27;

bool IsLetter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// The key of a CSI "number ~" sequence, 0 when unknown.
uint8_t TildeKey(int n) {
  switch (n) {
    case 1: case 7: return scan::kHome;
    case 4: case 8: return scan::kEnd;
    case 2: return scan::kIns;
    case 3: return scan::kDel;
    case 5: return scan::kPgUp;
    case 6: return scan::kPgDn;
    default: return 0;
  }
}

// Keys that end in a letter, for both ESC [ x and ESC O x.
uint8_t LetterKey(uint8_t final) {
  switch (final) {
    case 'A': return scan::kUp;
    case 'B': return scan::kDown;
    case 'C': return scan::kRight;
    case 'D': return scan::kLeft;
    case 'H': return scan::kHome;
    case 'F': return scan::kEnd;
    default: return 0;
  }
}

void PushKey(uint8_t scanCode, Keyboard& keys) {
  if (scanCode) keys.PushExtended(scanCode);
}

}  // namespace

void TerminalKeyDecoder::FeedIdle(uint8_t byte, Keyboard& keys) {
  if (byte == kEsc) {
    state_ = State::kEsc;
  } else if (byte == 127) {
    keys.Push(8);
  } else if (meta_ && byte >= 128 && IsLetter(byte & 0x7F)) {
    PushKey(scan::AltLetter(static_cast<char>(byte & 0x7F)), keys);
  } else {
    keys.Push(byte);
  }
}

void TerminalKeyDecoder::FinishCsi(uint8_t final, Keyboard& keys) {
  state_ = State::kIdle;
  if (final == '~')
    PushKey(TildeKey(param_), keys);
  else
    PushKey(LetterKey(final), keys);  // modifiers (ESC [ 1 ; 5 A) still mean the key
}

void TerminalKeyDecoder::Feed(uint8_t byte, Keyboard& keys) {
  switch (state_) {
    case State::kIdle:
      FeedIdle(byte, keys);
      return;
    case State::kEsc:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kCsi : State::kSs3;
        param_ = 0;
        firstParam_ = true;
      } else if (IsLetter(byte)) {
        state_ = State::kIdle;
        PushKey(scan::AltLetter(static_cast<char>(byte)), keys);
      } else {
        // ESC then an ordinary key: both were typed.
        state_ = State::kIdle;
        keys.Push(kEsc);
        FeedIdle(byte, keys);
      }
      return;
    case State::kSs3:
      state_ = State::kIdle;
      if (byte >= 0x40 && byte <= 0x7E) PushKey(LetterKey(byte), keys);  // F1-F4 and keypad: dropped
      else FeedIdle(byte, keys);
      return;
    case State::kLinuxFn:  // the Linux console's F1-F5: ESC [ [ A..E
      state_ = State::kIdle;
      return;
    case State::kCsi:
      if (byte == '[' && firstParam_ && param_ == 0) {
        state_ = State::kLinuxFn;
      } else if (byte >= '0' && byte <= '9') {
        if (firstParam_ && param_ < 1000) param_ = param_ * 10 + (byte - '0');
      } else if (byte == ';') {
        firstParam_ = false;
      } else if (byte >= 0x20 && byte <= 0x3F) {
        // other parameter and intermediate bytes: part of the sequence
      } else if (byte >= 0x40 && byte <= 0x7E) {
        FinishCsi(byte, keys);
      } else {
        // A control byte cuts the sequence off; it counts on its own.
        state_ = State::kIdle;
        FeedIdle(byte, keys);
      }
      return;
  }
}

void TerminalKeyDecoder::Flush(Keyboard& keys) {
  if (state_ == State::kEsc) keys.Push(kEsc);
  if (state_ == State::kSs3) PushKey(scan::AltLetter('O'), keys);
  state_ = State::kIdle;
}

}  // namespace kiv::platform
