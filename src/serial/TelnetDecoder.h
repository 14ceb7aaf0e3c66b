#pragma once
// The telnet stream as it comes from the client, cut into its units: data
// bytes (a doubled 255 is one), option commands, subnegotiations and the
// other commands. Feeding never keeps more than one subnegotiation's bounded
// text, so a client cannot make the door hold more.
#include <cstdint>
#include <string>

namespace kiv::serial {

namespace telnet {
constexpr uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250, kAyt = 246, kSe = 240;
constexpr uint8_t kBinary = 0, kEcho = 1, kSuppressGoAhead = 3, kTerminalType = 24, kWindowSize = 31;
constexpr uint8_t kIs = 0, kSend = 1;
// Longer subnegotiations are cut here: no option the door reads needs more.
constexpr size_t kMaxSub = 64;
}  // namespace telnet

struct TelnetUnit {
  enum class Kind : uint8_t { Data, Option, Sub, Command };
  Kind kind = Kind::Data;
  uint8_t byte = 0;    // the data byte, the option verb, or the command
  uint8_t option = 0;  // of an option command or a subnegotiation
  std::string sub;     // the subnegotiation's bytes after its option
};

class TelnetDecoder {
 public:
  // One byte from the wire; true when it completed a unit, which is in `out`.
  bool Feed(uint8_t b, TelnetUnit& out);

 private:
  enum class State : uint8_t { Data, Command, Option, SubOption, Sub, SubCommand };
  bool Command(uint8_t b, TelnetUnit& out);

  State state_ = State::Data;
  uint8_t verb_ = 0;
  uint8_t subOption_ = 0;
  std::string sub_;
};

}  // namespace kiv::serial
