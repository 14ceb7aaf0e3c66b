#include "term/KeySequence.h"

namespace kiv::term {

namespace {

// Longer than any key's sequence; past it the bytes are not a key's.
constexpr int kLongest = 16;

// ESC [ n ~, the VT220's editing keys (and rxvt's 7 and 8).
SequenceKey TildeKey(int n) {
  switch (n) {
    case 1: case 7: return SequenceKey::Home;
    case 4: case 8: return SequenceKey::End;
    case 2: return SequenceKey::Insert;
    case 3: return SequenceKey::Delete;
    default: return SequenceKey::Other;
  }
}

// The keys that end in a letter. ESC [ K is the End key of the ANSI terminals
// BBS callers use, ESC [ @ their Insert.
SequenceKey LetterKey(uint8_t final, bool csi) {
  switch (final) {
    case 'A': return SequenceKey::Up;
    case 'B': return SequenceKey::Down;
    case 'C': return SequenceKey::Right;
    case 'D': return SequenceKey::Left;
    case 'H': return SequenceKey::Home;
    case 'F': return SequenceKey::End;
    case 'K': return csi ? SequenceKey::End : SequenceKey::Other;
    case '@': return csi ? SequenceKey::Insert : SequenceKey::Other;
    default: return SequenceKey::Other;  // F1-F4 (ESC O P..S) among them
  }
}

}  // namespace

void KeySequence::Finish(uint8_t final) {
  // A key with a modifier (ESC [ 1 ; 5 C) is a key the bar has no use for.
  if (!plain_) key_ = SequenceKey::Other;
  else if (final == '~') key_ = csi_ ? TildeKey(number_) : SequenceKey::Other;
  else key_ = LetterKey(final, csi_);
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
