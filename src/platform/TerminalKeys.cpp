#include "platform/ConsoleHost.h"
#include "platform/Cp437.h"
#include "platform/KeyTable.h"

namespace kiv::platform {
namespace {

constexpr uint8_t kEsc = 27;

bool IsLetter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

void PushKey(uint8_t scanCode, Keyboard& keys) {
  if (scanCode) keys.PushExtended(scanCode);
}

// Length of the UTF-8 character a byte starts; 0 when it starts none.
int Utf8Length(uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

char32_t Utf8Value(const uint8_t* b, int n) {
  char32_t v = b[0] & (0x7F >> n);
  for (int i = 1; i < n; ++i) v = (v << 6) | (b[i] & 0x3F);
  return v;
}

}  // namespace

void TerminalKeyDecoder::PassUtf8Through(Keyboard& keys) {
  for (int i = 0; i < utf8Len_; ++i) keys.Push(utf8_[i]);
  utf8Len_ = utf8Need_ = 0;
}

// True when the byte belonged to a UTF-8 character (complete or not).
bool TerminalKeyDecoder::FeedUtf8(uint8_t byte, Keyboard& keys) {
  if (utf8Len_ == 0) {
    utf8Need_ = Utf8Length(byte);
    if (utf8Need_ == 0) return false;
    utf8_[utf8Len_++] = byte;
    return true;
  }
  if ((byte & 0xC0) != 0x80) {  // not a continuation: what came was not UTF-8
    PassUtf8Through(keys);
    return false;
  }
  utf8_[utf8Len_++] = byte;
  if (utf8Len_ < utf8Need_) return true;
  const int code = Cp437::Table().FromUnicode(Utf8Value(utf8_, utf8Need_));
  if (code >= 0) keys.Push(static_cast<uint8_t>(code));
  utf8Len_ = utf8Need_ = 0;
  return true;
}

void TerminalKeyDecoder::FeedIdle(uint8_t byte, Keyboard& keys) {
  if (!meta_ && FeedUtf8(byte, keys)) return;
  if (byte == kEsc) {
    state_ = State::Esc;
  } else if (byte == 127) {
    keys.Push(8);
  } else if (byte == 0) {
    // Ctrl-@ as the PC reports it; a bare 0 would swallow the next key as
    // its scan code.
    keys.PushExtended(3);
  } else if (meta_ && byte >= 128 && IsLetter(byte & 0x7F)) {
    PushKey(scan::AltLetter(static_cast<char>(byte & 0x7F)), keys);
  } else {
    keys.Push(byte);
  }
}

void TerminalKeyDecoder::FinishCsi(uint8_t final, Keyboard& keys) {
  state_ = State::Idle;
  if (final == '~')
    PushKey(keytable::TildeScan(param_), keys);
  else
    PushKey(keytable::FinalScan(final, true), keys);  // modifiers (ESC [ 1 ; 5 A) still mean the key
}

void TerminalKeyDecoder::Feed(uint8_t byte, Keyboard& keys) {
  switch (state_) {
    case State::Idle:
      FeedIdle(byte, keys);
      return;
    case State::Esc:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::Csi : State::Ss3;
        param_ = 0;
        firstParam_ = true;
      } else if (IsLetter(byte)) {
        state_ = State::Idle;
        PushKey(scan::AltLetter(static_cast<char>(byte)), keys);
      } else {
        // ESC then an ordinary key: both were typed.
        state_ = State::Idle;
        keys.Push(kEsc);
        FeedIdle(byte, keys);
      }
      return;
    case State::Ss3:
      state_ = State::Idle;
      if (const uint8_t typed = keytable::KeypadChar(byte)) keys.Push(typed);
      else if (byte >= 0x40 && byte <= 0x7E) PushKey(keytable::FinalScan(byte, false), keys);  // F1-F4: dropped
      else FeedIdle(byte, keys);
      return;
    case State::LinuxFn:  // the Linux console's F1-F5: ESC [ [ A..E
      state_ = State::Idle;
      return;
    case State::Csi:
      if (byte == '[' && firstParam_ && param_ == 0) {
        state_ = State::LinuxFn;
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
        state_ = State::Idle;
        FeedIdle(byte, keys);
      }
      return;
  }
}

void TerminalKeyDecoder::Flush(Keyboard& keys) {
  PassUtf8Through(keys);
  if (state_ == State::Esc) keys.Push(kEsc);
  if (state_ == State::Ss3) PushKey(scan::AltLetter('O'), keys);
  state_ = State::Idle;
}

}  // namespace kiv::platform
