#include "serial/TelnetDecoder.h"

namespace kiv::serial {

using namespace telnet;

// The byte after IAC, in the data or after a subnegotiation left open.
bool TelnetDecoder::Command(uint8_t b, TelnetUnit& out) {
  if (b >= kWill && b <= kDont) {
    verb_ = b;
    state_ = State::Option;
    return false;
  }
  if (b == kSb) {
    sub_.clear();
    state_ = State::SubOption;
    return false;
  }
  state_ = State::Data;
  out = TelnetUnit{};
  if (b == kIac) {
    out.byte = kIac;  // a doubled 255 is a data byte
  } else {
    out.kind = TelnetUnit::Kind::Command;
    out.byte = b;
  }
  return true;
}

bool TelnetDecoder::Feed(uint8_t b, TelnetUnit& out) {
  switch (state_) {
    case State::Data:
      if (b == kIac) {
        state_ = State::Command;
        return false;
      }
      out = TelnetUnit{};
      out.byte = b;
      return true;
    case State::Command:
      return Command(b, out);
    case State::Option:
      state_ = State::Data;
      out = TelnetUnit{TelnetUnit::Kind::Option, verb_, b, {}};
      return true;
    case State::SubOption:
      subOption_ = b;
      state_ = b == kIac ? State::SubCommand : State::Sub;
      return false;
    case State::Sub:
      if (b == kIac) state_ = State::SubCommand;
      else if (sub_.size() < kMaxSub) sub_.push_back(static_cast<char>(b));
      return false;
    case State::SubCommand:
      // IAC SE ends it and IAC IAC is a 255 inside it; any other command
      // means the client never closed it: it is dropped and the command counts.
      if (b == kSe) {
        state_ = State::Data;
        out = TelnetUnit{TelnetUnit::Kind::Sub, kSb, subOption_, std::move(sub_)};
        sub_.clear();
        return true;
      }
      if (b == kIac) {
        if (sub_.size() < kMaxSub) sub_.push_back(static_cast<char>(kIac));
        state_ = State::Sub;
        return false;
      }
      return Command(b, out);
  }
  return false;
}

}  // namespace kiv::serial
