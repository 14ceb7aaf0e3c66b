#include "serial/CharsetLine.h"

#include "platform/Cp437.h"
#include "serial/SendInRuns.h"

namespace kiv::serial {

namespace {

// Codes the caller's terminal acts on rather than shows (the local screen
// treats them the same way): NUL, bell, backspace, tab, line feed, form
// feed, carriage return and ESC, which starts every colour and cursor move.
bool IsControl(uint8_t b) {
  switch (b) {
    case 0: case 7: case 8: case 9: case 10: case 12: case 13: case 27:
      return true;
    default:
      return false;
  }
}

}  // namespace

void CharsetLine::GiveBack(std::string_view typed) {
  for (char c : typed) typedAhead_.push_back(static_cast<uint8_t>(c));
}

// Into the line below's batch, so a screen still goes out in a few writes.
void CharsetLine::Send(uint8_t byte) {
  if (!utf8_ || IsControl(byte)) {
    wire_.SendText(std::string_view(reinterpret_cast<const char*>(&byte), 1));
    return;
  }
  wire_.SendText(platform::Cp437::Table().Utf8(byte));
}

void CharsetLine::SendText(std::string_view bytes) {
  if (!utf8_) {
    wire_.SendText(bytes);
    return;
  }
  // Controls and ASCII are the same in UTF-8.
  SendInRuns(
      bytes, wire_, [](uint8_t b) { return IsControl(b) || (b >= 0x20 && b < 0x7f); }, [this](uint8_t b) { Send(b); });
}

void CharsetLine::SendPicture(uint8_t c) {
  if (!utf8_) {
    wire_.SendPicture(c);
    return;
  }
  wire_.SendText(platform::Cp437::Table().Utf8(c));
}

// Decodes what has come so far; a character whose bytes are still on the way
// waits for them and is not yet waiting itself.
void CharsetLine::Pull() {
  for (;;) {
    uint8_t b;
    if (!typedAhead_.empty()) {
      b = typedAhead_.front();
      typedAhead_.pop_front();
    } else if (wire_.DataWaiting()) {
      b = wire_.Receive();
    } else {
      return;
    }
    if (!utf8_) {
      ready_.push_back(b);
      continue;
    }
    for (char c : reader_.Feed(b)) ready_.push_back(static_cast<uint8_t>(c));
  }
}

bool CharsetLine::DataWaiting() {
  if (ready_.empty()) Pull();
  return !ready_.empty();
}

uint8_t CharsetLine::Receive() {
  if (!DataWaiting()) return 0;
  const uint8_t b = ready_.front();
  ready_.pop_front();
  return b;
}

}  // namespace kiv::serial
