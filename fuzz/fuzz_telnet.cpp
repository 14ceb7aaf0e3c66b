// The telnet layer on arbitrary bytes from a client, and on arbitrary bytes
// from the door: every answer is a whole three-byte option command and there
// is at most one per command received (two ends never loop); commands never
// leak into the data; text without commands or CRs passes untouched; what the
// door sends comes back whole when the client undoes the escaping; and the
// keys read through the layer meet the same rules as on a plain line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzLine.h"
#include "KeyRules.h"
#include "serial/TelnetLine.h"

namespace {

using kiv::fuzz::FuzzLine;
using kiv::serial::TelnetLine;
namespace telnet = kiv::serial::telnet;

// The client's side of the door's escaping: IAC IAC is 255, CR NUL is CR.
std::string Unescape(std::string_view wire) {
  std::string out;
  for (size_t i = 0; i < wire.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(wire[i]);
    if (b == telnet::kIac) {
      if (i + 1 >= wire.size() || static_cast<uint8_t>(wire[i + 1]) != telnet::kIac) std::abort();
      ++i;
    }
    out.push_back(static_cast<char>(b));
    if (b == '\r' && i + 1 < wire.size() && wire[i + 1] == '\0') ++i;
  }
  return out;
}

void Receiving(std::string_view in) {
  FuzzLine wire(in);
  TelnetLine line(wire);
  line.Offer();
  std::string data;
  while (line.DataWaiting()) data.push_back(static_cast<char>(line.Receive()));
  if (data.size() > in.size()) std::abort();
  const std::string& answers = wire.sent;
  if (answers.size() % 3 != 0) std::abort();
  for (size_t i = 0; i < answers.size(); i += 3) {
    const uint8_t verb = static_cast<uint8_t>(answers[i + 1]);
    if (static_cast<uint8_t>(answers[i]) != telnet::kIac || verb < telnet::kWill || verb > telnet::kDont)
      std::abort();
  }
  size_t commands = 0;
  for (char c : in) commands += static_cast<uint8_t>(c) == telnet::kIac;
  if (answers.size() / 3 > commands + 2) std::abort();  // two offers, then one per command at most
  if (in.find('\r') == std::string_view::npos && in.find('\xff') == std::string_view::npos && data != in)
    std::abort();
}

void Sending(std::string_view out) {
  FuzzLine wire("");
  TelnetLine line(wire);
  for (char c : out) line.Send(static_cast<uint8_t>(c));
  if (Unescape(wire.sent) != out) std::abort();
}

void Keys(std::string_view in) {
  FuzzLine wire(in);
  TelnetLine line(wire);
  kiv::fuzz::ReadEveryKey(line, in.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Receiving(bytes);
  Sending(bytes);
  Keys(bytes);
  return 0;
}
