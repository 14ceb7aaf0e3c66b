#include "term/KeySequence.h"

#include "platform/KeyTable.h"
#include "platform/Keyboard.h"

namespace kiv::term {

namespace {

// Longer than any key's sequence; past it the bytes are not a key's.
constexpr int kLongest = 16;

// The PC key the shared table gives, as a sequence key.
SequenceKey FromScan(uint8_t scanCode) {
  namespace scan = platform::scan;
  switch (scanCode) {
    case scan::kUp: return SequenceKey::Up;
    case scan::kDown: return SequenceKey::Down;
    case scan::kRight: return SequenceKey::Right;
    case scan::kLeft: return SequenceKey::Left;
    case scan::kHome: return SequenceKey::Home;
    case scan::kEnd: return SequenceKey::End;
    case scan::kIns: return SequenceKey::Insert;
    case scan::kDel: return SequenceKey::Delete;
    case scan::kPgUp: return SequenceKey::PageUp;
    case scan::kPgDn: return SequenceKey::PageDown;
    default: return SequenceKey::Other;
  }
}

}  // namespace

void KeySequence::Finish(uint8_t final) {
  // A key with a modifier (ESC [ 1 ; 5 C) is a key the bar has no use for.
  typed_ = csi_ ? 0 : platform::keytable::KeypadChar(final);
  if (!plain_) key_ = SequenceKey::Other;
  else if (typed_ != 0) key_ = SequenceKey::Typed;
  else if (final == '~') key_ = csi_ ? FromScan(platform::keytable::TildeScan(number_)) : SequenceKey::Other;
  else key_ = FromScan(platform::keytable::FinalScan(final, csi_));
}

KeySequence::Step KeySequence::Feed(uint8_t b) {
  if (state_ == State::Start) {
    if (b != '[' && b != 'O') return Step::NotSequence;
    csi_ = b == '[';
    state_ = State::Body;
    return Step::More;
  }
  if (++length_ > kLongest) {
    key_ = SequenceKey::Other;
    return Step::Done;
  }
  if (b >= '0' && b <= '9') {
    if (number_ < 1000) number_ = number_ * 10 + (b - '0');
    return Step::More;
  }
  if (b >= 0x20 && b <= 0x3F) {  // ";", private markers, intermediates
    plain_ = false;
    return Step::More;
  }
  if (b >= 0x40 && b <= 0x7E) {
    Finish(b);
    return Step::Done;
  }
  return Step::Cut;
}

}  // namespace kiv::term
