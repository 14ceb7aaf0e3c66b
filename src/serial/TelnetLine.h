#pragma once
// The caller's raw telnet socket as a plain line. The door offers to echo,
// to suppress go-ahead and to send 8-bit (code page 437 is), asks the client
// to send 8-bit, its window size and its terminal type, answers AYT, and
// refuses every other option once and never again, so no two ends loop.
// Every command and subnegotiation is taken out of what the caller sends. A
// data byte 255 is doubled on the way out; CR NUL and CR LF from the client
// are one CR, and a bare CR sent goes out as CR NUL.
#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <string>

#include "serial/TelnetDecoder.h"
#include "serial/TelnetFramer.h"
#include "term/CallerLine.h"

namespace kiv::serial {

class TelnetLine final : public term::CallerLine {
 public:
  // The commands in the caller's bytes are decoded here...
  explicit TelnetLine(term::CallerLine& wire) : wire_(wire) {}
  // ...or were taken out on the I/O thread already (the line's own socket).
  TelnetLine(term::CallerLine& wire, TelnetFramer& framer) : wire_(wire), framer_(&framer) {}

  // The door's offers and requests, sent once when the line opens.
  void Offer();

  // What the client said of itself: its terminal type (empty until it
  // answers), whether it will never answer, and its window.
  const std::string& TerminalType() const { return terminalType_; }
  bool TypeRefused() const { return theirs_[telnet::kTerminalType] == Side::No; }
  bool WindowRefused() const { return theirs_[telnet::kWindowSize] == Side::No; }
  term::WindowSize Window() override { return window_; }
  // Takes in what the client has sent so far (negotiation included).
  void Poll() { Pull(); }

  void Send(uint8_t byte) override;
  void SendText(std::string_view bytes) override;
  bool DataWaiting() override;
  uint8_t Receive() override;
  bool Carrier() override { return wire_.Carrier(); }
  void PurgeOutput() override { wire_.PurgeOutput(); }
  void Push() override { wire_.Push(); }

 private:
  // How far an option of ours (we do it) or theirs (they do it) has got.
  enum class Side : uint8_t { No, Asked, Yes };

  void Pull();
  void Take(const TelnetUnit& unit);
  void TakeData(uint8_t b);
  void Negotiate(uint8_t verb, uint8_t option);
  void Subnegotiation(uint8_t option, const std::string& bytes);
  void Reply(uint8_t verb, uint8_t option);
  void Ask(uint8_t verb, uint8_t option);
  void Refuse(uint8_t verb, uint8_t option, std::bitset<256>& refused);
  void SendRaw(std::string_view bytes);

  term::CallerLine& wire_;
  TelnetFramer* framer_ = nullptr;  // none: the wire's bytes still hold the commands
  TelnetDecoder decoder_;
  bool afterCr_ = false;  // the last data byte in was CR
  bool crSent_ = false;   // the last byte out was CR
  std::array<Side, 256> ours_{};
  std::array<Side, 256> theirs_{};
  std::bitset<256> refusedOurs_, refusedTheirs_;
  bool typeAsked_ = false;
  std::string terminalType_;
  term::WindowSize window_;
  std::deque<uint8_t> ready_;
};

}  // namespace kiv::serial
