// The telnet protocol on a raw socket, between the serial layer and the
// terminal layer: what the door offers and answers, and that no command ever
// arrives as a key.
#include <gtest/gtest.h>

#include <string>

#include "serial/TelnetLine.h"
#include "support/RecordingLine.h"

namespace kiv::serial {
namespace {

using namespace telnet;

std::string Cmd(uint8_t verb, uint8_t option) { return {char(kIac), char(verb), char(option)}; }

// Everything the line hands out while bytes are waiting.
std::string Drain(TelnetLine& t) {
  std::string got;
  while (t.DataWaiting()) got.push_back(static_cast<char>(t.Receive()));
  return got;
}

TEST(TelnetLine, OffersToEchoAndToSuppressGoAheadOnce) {
  test::RecordingLine wire;
  TelnetLine t(wire);
  t.Offer();
  t.Offer();
  EXPECT_EQ(wire.TakeSent(), Cmd(kWill, kEcho) + Cmd(kWill, kSuppressGoAhead));
  // The client's yes to both needs no answer.
  wire.Queue(Cmd(kDo, kEcho) + Cmd(kDo, kSuppressGoAhead) + "8");
  EXPECT_EQ(Drain(t), "8");
  EXPECT_EQ(wire.TakeSent(), "");
}

TEST(TelnetLine, AnswersEachOfferAndRequestOnceAndNeverLoops) {
  struct Case {
    const char* name;
    std::string in;
    std::string answer;
  } cases[] = {
      {"the client's own options are refused", Cmd(kWill, 24) + Cmd(kWill, 31), Cmd(kDont, 24) + Cmd(kDont, 31)},
      {"it may suppress go-ahead too", Cmd(kWill, kSuppressGoAhead) + Cmd(kWill, kSuppressGoAhead),
       Cmd(kDo, kSuppressGoAhead)},
      {"what the door does not do", Cmd(kDo, 24) + Cmd(kDo, 34), Cmd(kWont, 24) + Cmd(kWont, 34)},
      {"a refusal of the offer is not answered", Cmd(kDont, kEcho), ""},
      {"echo asked off after yes", Cmd(kDo, kEcho) + Cmd(kDont, kEcho) + Cmd(kDont, kEcho), Cmd(kWont, kEcho)},
      {"an option the client drops", Cmd(kWill, kSuppressGoAhead) + Cmd(kWont, kSuppressGoAhead) + Cmd(kWont, 24),
       Cmd(kDo, kSuppressGoAhead) + Cmd(kDont, kSuppressGoAhead)},
      {"a dont for what was never on", Cmd(kDont, 24) + Cmd(kWont, 24), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingLine wire;
    TelnetLine t(wire);
    t.Offer();
    wire.TakeSent();
    wire.Queue(c.in);
    EXPECT_EQ(Drain(t), "");
    EXPECT_EQ(wire.TakeSent(), c.answer);
  }
}

// What the real client sends around the keys: negotiation, subnegotiation
// (terminal type, window size), NOP and are-you-there, a doubled 255, and
// CR NUL or CR LF for Enter.
TEST(TelnetLine, OnlyTheCallersDataArrives) {
  struct Case {
    const char* name;
    std::string in;
    std::string data;
  } cases[] = {
      {"negotiation", Cmd(kDo, kEcho) + "a" + Cmd(kWill, 31) + "b", "ab"},
      {"window size", "a" + std::string("\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0", 9) + "b", "ab"},
      {"a 255 inside a subnegotiation", std::string("\xff\xfa\x18\xff\xff\x00\xff\xf0", 8) + "x", "x"},
      {"terminal type", std::string("\xff\xfa\x18\x00XTERM\xff\xf0", 11) + "q", "q"},
      {"commands", "\xff\xf1" "a\xff\xf6" "b\xff\xf9", "ab"},
      {"a doubled 255 is data", "a\xff\xff" "b", "a\xff" "b"},
      {"CR NUL", std::string("\r\0x", 3), "\rx"},
      {"CR LF", "\r\nx", "\rx"},
      {"CR then a command then LF", "\r" + Cmd(kDo, kEcho) + "\n", "\r"},
      {"LF alone", "x\ny", "x\ny"},
      {"a subnegotiation never closed", std::string("\xff\xfa\x18zz\xff\xfd\x01", 8) + "k", "k"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // whole, and split across two reads at every byte
    for (size_t at = 0; at < c.in.size(); ++at) {
      test::RecordingLine wire;
      TelnetLine t(wire);
      t.Offer();
      std::string got;
      wire.Queue(at == 0 ? c.in : c.in.substr(0, at));
      got += Drain(t);
      if (at > 0) {
        wire.Queue(c.in.substr(at));
        got += Drain(t);
      }
      EXPECT_EQ(got, c.data) << "split at " << at;
    }
  }
}

TEST(TelnetLine, Doubles255AndFollowsABareCrWithNul) {
  test::RecordingLine wire;
  TelnetLine t(wire);
  for (char c : std::string("a\xff" "b\r\nc\rd\r", 9)) t.Send(static_cast<uint8_t>(c));
  EXPECT_EQ(wire.TakeSent(), std::string("a\xff\xff" "b\r\nc\r\0d\r", 11));
  t.Send('e');
  EXPECT_EQ(wire.TakeSent(), std::string("\0e", 2));
}

}  // namespace
}  // namespace kiv::serial
