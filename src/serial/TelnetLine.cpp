#include "serial/TelnetLine.h"

namespace kiv::serial {

using namespace telnet;

namespace {

// What the door itself does and what it lets the client do: a door echoes
// and needs no go-ahead; the client may drop go-ahead too, and nothing else.
bool WeDo(uint8_t option) { return option == kEcho || option == kSuppressGoAhead; }
bool TheyMay(uint8_t option) { return option == kSuppressGoAhead; }

}  // namespace

// Everything goes into the line below's batch, so a screen still goes out
// in a few writes.
void TelnetLine::Reply(uint8_t verb, uint8_t option) {
  const uint8_t command[3] = {kIac, verb, option};
  wire_.SendText(std::string_view(reinterpret_cast<const char*>(command), sizeof command));
}

void TelnetLine::Offer() {
  for (uint8_t option : {kEcho, kSuppressGoAhead}) {
    if (ours_[option] != Side::No) continue;
    ours_[option] = Side::Asked;
    Reply(kWill, option);
  }
}

// An answer is sent only when the option's state changes, so two ends that
// both follow this rule never loop.
void TelnetLine::Negotiate(uint8_t verb, uint8_t option) {
  Side& ours = ours_[option];
  Side& theirs = theirs_[option];
  switch (verb) {
    case kDo:
      if (ours == Side::No) {
        if (WeDo(option)) Reply(kWill, option);
        else Reply(kWont, option);
      }
      if (WeDo(option)) ours = Side::Yes;
      return;
    case kDont:
      if (ours == Side::Yes) Reply(kWont, option);
      ours = Side::No;
      return;
    case kWill:
      if (theirs == Side::No) Reply(TheyMay(option) ? kDo : kDont, option);
      if (TheyMay(option)) theirs = Side::Yes;
      return;
    case kWont:
      if (theirs == Side::Yes) Reply(kDont, option);
      theirs = Side::No;
      return;
    default:
      return;
  }
}

void TelnetLine::TakeData(uint8_t b) {
  const bool lineEnd = afterCr_ && (b == 0 || b == '\n');
  afterCr_ = b == '\r';
  if (!lineEnd) ready_.push_back(b);
}

void TelnetLine::TakeCommand(uint8_t b) {
  if (b == kIac) {
    state_ = State::Data;
    TakeData(kIac);  // a doubled 255 is a data byte
  } else if (b >= kWill && b <= kDont) {
    verb_ = b;
    state_ = State::Option;
  } else if (b == kSb) {
    state_ = State::Sub;
  } else {
    state_ = State::Data;  // NOP, go-ahead, break, are-you-there, ...: not the bar's business
  }
}

void TelnetLine::Take(uint8_t b) {
  switch (state_) {
    case State::Data:
      if (b == kIac) state_ = State::Command;
      else TakeData(b);
      return;
    case State::Command:
      TakeCommand(b);
      return;
    case State::Option:
      state_ = State::Data;
      Negotiate(verb_, b);
      return;
    case State::Sub:
      if (b == kIac) state_ = State::SubCommand;
      return;
    case State::SubCommand:
      // IAC SE ends it and IAC IAC is a 255 inside it; any other command
      // means the client never closed it, and counts as that command.
      if (b == kSe) state_ = State::Data;
      else if (b == kIac) state_ = State::Sub;
      else TakeCommand(b);
      return;
  }
}

void TelnetLine::Pull() {
  while (ready_.empty() && wire_.DataWaiting()) Take(wire_.Receive());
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

}  // namespace kiv::serial
