#pragma once
// The caller's raw telnet socket as a plain line: the door offers to echo
// and to suppress go-ahead (a character-at-a-time terminal), answers the
// client's offers and requests, and takes every command and subnegotiation
// out of what the caller sends. A data byte 255 is doubled on the way out;
// CR NUL and CR LF from the client are one CR, and a bare CR sent goes out
// as CR NUL.
#include <array>
#include <cstdint>
#include <deque>

#include "term/CallerLine.h"

namespace kiv::serial {

namespace telnet {
constexpr uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250, kSe = 240;
constexpr uint8_t kEcho = 1, kSuppressGoAhead = 3;
}  // namespace telnet

class TelnetLine final : public term::CallerLine {
 public:
  explicit TelnetLine(term::CallerLine& wire) : wire_(wire) {}

  // WILL ECHO and WILL SUPPRESS-GO-AHEAD, sent once when the line opens.
  void Offer();

  void Send(uint8_t byte) override;
  bool DataWaiting() override;
  uint8_t Receive() override;
  bool Carrier() override { return wire_.Carrier(); }
  void PurgeOutput() override { wire_.PurgeOutput(); }
  void Push() override { wire_.Push(); }

 private:
  enum class State { Data, Command, Option, Sub, SubCommand };
  // How far an option of ours (we do it) or theirs (they do it) has got.
  enum class Side : uint8_t { No, Asked, Yes };

  void Pull();
  void Take(uint8_t b);
  void TakeData(uint8_t b);
  void TakeCommand(uint8_t b);
  void Negotiate(uint8_t verb, uint8_t option);
  void Reply(uint8_t verb, uint8_t option);

  term::CallerLine& wire_;
  State state_ = State::Data;
  uint8_t verb_ = 0;
  bool afterCr_ = false;  // the last data byte in was CR
  bool crSent_ = false;   // the last byte out was CR
  std::array<Side, 256> ours_{};
  std::array<Side, 256> theirs_{};
  std::deque<uint8_t> ready_;
};

}  // namespace kiv::serial
