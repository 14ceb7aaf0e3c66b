#include "serial/TelnetLine.h"

#include "serial/SendInRuns.h"

namespace kiv::serial {

using namespace telnet;

namespace {

// What the door itself does and what it lets the client do.
bool WeDo(uint8_t option) { return option == kEcho || option == kSuppressGoAhead || option == kBinary; }
bool TheyMay(uint8_t option) {
  return option == kSuppressGoAhead || option == kBinary || option == kWindowSize || option == kTerminalType;
}

// The answer to AYT: seen, and short enough to leave the screen be.
constexpr std::string_view kHere = "[Yes]";
// A terminal type longer than this is no name the door knows.
constexpr size_t kLongestType = 40;

}  // namespace

// Everything goes into the line below's batch, so a screen still goes out
// in a few writes.
void TelnetLine::SendRaw(std::string_view bytes) { wire_.SendText(bytes); }

void TelnetLine::Reply(uint8_t verb, uint8_t option) {
  const char command[3] = {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
  SendRaw(std::string_view(command, sizeof command));
}

void TelnetLine::Ask(uint8_t verb, uint8_t option) {
  Side& side = verb == kWill ? ours_[option] : theirs_[option];
  if (side != Side::No) return;
  side = Side::Asked;
  Reply(verb, option);
}

void TelnetLine::Offer() {
  for (uint8_t option : {kEcho, kSuppressGoAhead, kBinary}) Ask(kWill, option);
  for (uint8_t option : {kBinary, kWindowSize, kTerminalType}) Ask(kDo, option);
}

// A refusal goes out once per option and side, however often it is asked.
void TelnetLine::Refuse(uint8_t verb, uint8_t option, std::bitset<256>& refused) {
  if (refused[option]) return;
  refused[option] = true;
  Reply(verb, option);
}

// An answer is sent only when the option's state changes, so two ends that
// both follow this rule never loop.
void TelnetLine::Negotiate(uint8_t verb, uint8_t option) {
  Side& ours = ours_[option];
  Side& theirs = theirs_[option];
  switch (verb) {
    case kDo:
      if (!WeDo(option)) return Refuse(kWont, option, refusedOurs_);
      if (ours == Side::No) Reply(kWill, option);
      ours = Side::Yes;
      return;
    case kDont:
      if (ours == Side::Yes) Reply(kWont, option);
      ours = Side::No;
      return;
    case kWill:
      if (!TheyMay(option)) return Refuse(kDont, option, refusedTheirs_);
      if (theirs == Side::No) Reply(kDo, option);
      theirs = Side::Yes;
      if (option == kTerminalType && !typeAsked_) {
        typeAsked_ = true;
        SendRaw(std::string_view("\xff\xfa\x18\x01\xff\xf0", 6));  // IAC SB TTYPE SEND IAC SE
      }
      return;
    case kWont:
      if (theirs == Side::Yes) Reply(kDont, option);
      theirs = Side::No;
      return;
    default:
      return;
  }
}

void TelnetLine::Subnegotiation(uint8_t option, const std::string& bytes) {
  if (option == kWindowSize && bytes.size() == 4) {
    auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    window_ = {at(0) << 8 | at(1), at(2) << 8 | at(3)};
  } else if (option == kTerminalType && !bytes.empty() && bytes[0] == kIs && bytes.size() - 1 <= kLongestType) {
    std::string name;
    for (char c : bytes.substr(1))
      if (c > ' ' && c < 127) name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
    terminalType_ = name;
  }
}

void TelnetLine::TakeData(uint8_t b) {
  const bool lineEnd = afterCr_ && (b == 0 || b == '\n');
  afterCr_ = b == '\r';
  if (!lineEnd) ready_.push_back(b);
}

void TelnetLine::Take(const TelnetUnit& unit) {
  switch (unit.kind) {
    case TelnetUnit::Kind::Data: return TakeData(unit.byte);
    case TelnetUnit::Kind::Option: return Negotiate(unit.byte, unit.option);
    case TelnetUnit::Kind::Sub: return Subnegotiation(unit.option, unit.sub);
    case TelnetUnit::Kind::Command:
      if (unit.byte == kAyt) SendRaw(kHere);
      return;  // NOP, go-ahead, break, ...: not the bar's business
  }
}

void TelnetLine::Pull() {
  TelnetUnit unit;
  if (framer_) {
    while (framer_->PopCommand(unit)) Take(unit);
    while (ready_.empty() && wire_.DataWaiting()) TakeData(wire_.Receive());
    return;
  }
  while (ready_.empty() && wire_.DataWaiting())
    if (decoder_.Feed(wire_.Receive(), unit)) Take(unit);
}

bool TelnetLine::DataWaiting() {
  Pull();
  return !ready_.empty();
}

uint8_t TelnetLine::Receive() {
  if (!DataWaiting()) return 0;
  const uint8_t b = ready_.front();
  ready_.pop_front();
  return b;
}

void TelnetLine::Send(uint8_t byte) {
  uint8_t out[3];
  size_t n = 0;
  if (crSent_ && byte != '\n') out[n++] = 0;
  crSent_ = byte == '\r';
  out[n++] = byte;
  if (byte == kIac) out[n++] = kIac;
  wire_.SendText(std::string_view(reinterpret_cast<const char*>(out), n));
}

// Neither a carriage return, nor the byte after one, nor IAC goes as it is.
void TelnetLine::SendText(std::string_view bytes) {
  SendInRuns(
      bytes, wire_, [this](uint8_t b) { return !crSent_ && b != '\r' && b != kIac; }, [this](uint8_t b) { Send(b); });
}

}  // namespace kiv::serial
