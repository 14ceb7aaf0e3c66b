// The telnet layer on arbitrary bytes from a client, decoded in the layer or
// cut up first by the I/O thread's framer, and on arbitrary bytes from the
// door: every answer is a whole three-byte option command, the one request
// for the terminal type or the reply to AYT, and there is at most one per
// command received beyond the door's own offers (two ends never loop);
// commands never leak into the data; text without commands or CRs passes
// untouched; what the door sends comes back whole when the client undoes the
// escaping; and the keys read through the layer meet the same rules as on a
// plain line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "FuzzLine.h"
#include "KeyRules.h"
#include "serial/TelnetFramer.h"
#include "serial/TelnetLine.h"

namespace {

using kiv::fuzz::FuzzLine;
using kiv::serial::TelnetFramer;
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

constexpr size_t kOffers = 6;
constexpr std::string_view kTypeSend("\xff\xfa\x18\x01\xff\xf0", 6);
constexpr std::string_view kHere = "[Yes]";

// The door's answers, each checked whole; how many there were.
size_t CountAnswers(std::string_view answers) {
  size_t n = 0, typeAsked = 0;
  for (size_t i = 0; i < answers.size(); ++n) {
    if (answers.substr(i, kTypeSend.size()) == kTypeSend) {
      if (++typeAsked > 1) std::abort();
      i += kTypeSend.size();
    } else if (answers.substr(i, kHere.size()) == kHere) {
      i += kHere.size();
    } else {
      if (i + 3 > answers.size()) std::abort();
      const uint8_t verb = static_cast<uint8_t>(answers[i + 1]);
      if (static_cast<uint8_t>(answers[i]) != telnet::kIac || verb < telnet::kWill || verb > telnet::kDont)
        std::abort();
      i += 3;
    }
  }
  return n;
}

void Check(std::string_view in, const std::string& data, const std::string& answers) {
  if (data.size() > in.size()) std::abort();
  size_t commands = 0;
  for (char c : in) commands += static_cast<uint8_t>(c) == telnet::kIac;
  if (CountAnswers(answers) > commands + kOffers) std::abort();  // the offers, then one per command at most
  if (in.find('\r') == std::string_view::npos && in.find('\xff') == std::string_view::npos && data != in)
    std::abort();
}

void Receiving(std::string_view in) {
  FuzzLine wire(in);
  TelnetLine line(wire);
  line.Offer();
  std::string data;
  while (line.DataWaiting()) data.push_back(static_cast<char>(line.Receive()));
  Check(in, data, wire.sent);
}

// The same bytes as the line's own socket delivers them: the framer takes
// the commands out in two reads, the line sees data alone below it.
void ReceivingFramed(std::string_view in) {
  TelnetFramer framer;
  std::deque<uint8_t> taken;
  const auto* bytes = reinterpret_cast<const uint8_t*>(in.data());
  const size_t half = in.size() / 2;
  framer.Take(bytes, half, taken);
  framer.Take(bytes + half, in.size() - half, taken);
  FuzzLine wire(std::string(taken.begin(), taken.end()));
  TelnetLine line(wire, framer);
  line.Offer();
  std::string data;
  while (line.DataWaiting()) data.push_back(static_cast<char>(line.Receive()));
  Check(in, data, wire.sent);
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
  ReceivingFramed(bytes);
  Sending(bytes);
  Keys(bytes);
  return 0;
}
