// The telnet protocol on a raw socket, between the serial layer and the
// terminal layer: what the door offers and answers, and that no command ever
// arrives as a key.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <vector>
#include <string>

#include "serial/TelnetFramer.h"
#include "serial/TelnetLine.h"
#include "serial/TerminalTypes.h"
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

const std::string kTypeSend("\xff\xfa\x18\x01\xff\xf0", 6);

std::string Sub(uint8_t option, std::string bytes) {
  return std::string{char(kIac), char(kSb), char(option)} + bytes + std::string{char(kIac), char(kSe)};
}

TEST(TelnetLine, OffersAndAsksOnce) {
  test::RecordingLine wire;
  TelnetLine t(wire);
  t.Offer();
  t.Offer();
  EXPECT_EQ(wire.TakeSent(), Cmd(kWill, kEcho) + Cmd(kWill, kSuppressGoAhead) + Cmd(kWill, kBinary) +
                                 Cmd(kDo, kBinary) + Cmd(kDo, kWindowSize) + Cmd(kDo, kTerminalType));
  // The client's yes to each needs no answer; its yes to the terminal type
  // is followed by the one request for it.
  wire.Queue(Cmd(kDo, kEcho) + Cmd(kDo, kSuppressGoAhead) + Cmd(kDo, kBinary) + Cmd(kWill, kBinary) +
             Cmd(kWill, kWindowSize) + Cmd(kWill, kTerminalType) + "8");
  EXPECT_EQ(Drain(t), "8");
  EXPECT_EQ(wire.TakeSent(), kTypeSend);
}

TEST(TelnetLine, AnswersEachOfferAndRequestOnceAndNeverLoops) {
  struct Case {
    const char* name;
    std::string in;
    std::string answer;
  } cases[] = {
      {"the client's other options are refused once", Cmd(kWill, 34) + Cmd(kWill, 34) + Cmd(kWill, 39),
       Cmd(kDont, 34) + Cmd(kDont, 39)},
      {"a refused option asked again after a wont", Cmd(kWill, 34) + Cmd(kWont, 34) + Cmd(kWill, 34),
       Cmd(kDont, 34)},
      {"it may suppress go-ahead too", Cmd(kWill, kSuppressGoAhead) + Cmd(kWill, kSuppressGoAhead),
       Cmd(kDo, kSuppressGoAhead)},
      {"what the door does not do, refused once", Cmd(kDo, 24) + Cmd(kDo, 34) + Cmd(kDo, 24), Cmd(kWont, 24) + Cmd(kWont, 34)},
      {"a refusal of the offer is not answered", Cmd(kDont, kEcho), ""},
      {"echo asked off after yes", Cmd(kDo, kEcho) + Cmd(kDont, kEcho) + Cmd(kDont, kEcho), Cmd(kWont, kEcho)},
      {"an option the client drops", Cmd(kWill, kSuppressGoAhead) + Cmd(kWont, kSuppressGoAhead) + Cmd(kWont, 24),
       Cmd(kDo, kSuppressGoAhead) + Cmd(kDont, kSuppressGoAhead)},
      {"a dont for what was never on", Cmd(kDont, 34) + Cmd(kWont, 34), ""},
      {"are you there", "\xff\xf6", "[Yes]"},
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

// A client that offers and asks for every option 256 times gets at most one
// answer to each: the door's side of a negotiation never loops.
TEST(TelnetLine, EveryOption256TimesGetsOneAnswerEach) {
  test::RecordingLine wire;
  TelnetLine t(wire);
  t.Offer();
  wire.TakeSent();
  std::string in;
  for (int round = 0; round < 256; ++round)
    for (int option = 0; option < 256; ++option)
      for (uint8_t verb : {kWill, kDo}) in += Cmd(verb, static_cast<uint8_t>(option));
  wire.Queue(in);
  EXPECT_EQ(Drain(t), "");
  const std::string sent = wire.TakeSent();
  std::map<std::string, int> answers;
  int typeAsked = 0;
  for (size_t i = 0; i < sent.size();) {
    if (sent.compare(i, kTypeSend.size(), kTypeSend) == 0) {
      ++typeAsked;
      i += kTypeSend.size();
      continue;
    }
    ASSERT_EQ(uint8_t(sent[i]), kIac) << "at " << i;
    answers[sent.substr(i, 3)]++;
    i += 3;
  }
  EXPECT_EQ(typeAsked, 1) << "the terminal type is asked for once";
  for (const auto& [answer, n] : answers) EXPECT_EQ(n, 1) << int(uint8_t(answer[1])) << " " << int(uint8_t(answer[2]));
  // Every option got its answer but the six the door asked for itself, whose
  // yes needs none: a refusal each, and the DO for suppress-go-ahead.
  EXPECT_EQ(answers.size(), 2u * 256u - 6u);
}

// The client's window and terminal type are kept, and followed on change.
TEST(TelnetLine, KeepsTheWindowAndTheTerminalType) {
  test::RecordingLine wire;
  TelnetLine t(wire);
  t.Offer();
  EXPECT_FALSE(t.Window().Known());
  wire.Queue(Sub(kWindowSize, std::string("\x00\x28\x00\x19", 4)) + "a");
  EXPECT_EQ(Drain(t), "a");
  EXPECT_EQ(t.Window(), (term::WindowSize{40, 25}));
  // a width of 255 comes doubled inside the subnegotiation
  wire.Queue(Sub(kWindowSize, std::string("\x00\xff\xff\x00\x32", 5)));
  Drain(t);
  EXPECT_EQ(t.Window(), (term::WindowSize{255, 50}));
  wire.Queue(Sub(kTerminalType, std::string("\x00XTERM-256color", 16)));
  Drain(t);
  EXPECT_EQ(t.TerminalType(), "xterm-256color");
  // A name too long to be one, or a window of the wrong length, changes nothing.
  wire.Queue(Sub(kTerminalType, std::string(1, '\0') + std::string(60, 'x')) +
             Sub(kWindowSize, std::string("\x00\x10", 2)));
  Drain(t);
  EXPECT_EQ(t.TerminalType(), "xterm-256color");
  EXPECT_EQ(t.Window(), (term::WindowSize{255, 50}));
  EXPECT_FALSE(t.TypeRefused());
  wire.Queue(Cmd(kWont, kTerminalType));
  Drain(t);
  EXPECT_TRUE(t.TypeRefused());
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
      {"a subnegotiation longer than any the door reads", Sub(24, std::string(500, 'z')) + "w", "w"},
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
  // The same bytes written at once, split anywhere: a carriage return at
  // the end of one write is still followed by NUL in the next.
  const std::string in("a\xff" "b\r\nc\rd\re", 10);
  for (size_t cut = 0; cut <= in.size(); ++cut) {
    TelnetLine whole(wire);
    whole.SendText(std::string_view(in).substr(0, cut));
    whole.SendText(std::string_view(in).substr(cut));
    EXPECT_EQ(wire.TakeSent(), std::string("a\xff\xff" "b\r\nc\r\0d\r\0e", 13)) << "cut at " << cut;
  }
}

// On the line's own socket the commands are taken out as the bytes come off
// it, before any ring: whatever the split of the reads, the data is the
// caller's alone and the commands arrive whole, in order.
TEST(TelnetFramer, TakesTheCommandsOutWholeAtEverySplit) {
  const std::string in = "a" + Cmd(kDo, 24) + "b\xff\xff" + Sub(kWindowSize, std::string("\x00\x50\x00\x19", 4)) + "\xff\xf6" "c";
  for (size_t at = 0; at < in.size(); ++at) {
    SCOPED_TRACE(at);
    TelnetFramer framer;
    std::deque<uint8_t> data;
    const auto* bytes = reinterpret_cast<const uint8_t*>(in.data());
    framer.Take(bytes, at, data);
    framer.Take(bytes + at, in.size() - at, data);
    EXPECT_EQ(std::string(data.begin(), data.end()), "ab\xff" "c");
    std::vector<TelnetUnit::Kind> kinds;
    TelnetUnit u;
    while (framer.PopCommand(u)) kinds.push_back(u.kind);
    EXPECT_EQ(kinds, (std::vector<TelnetUnit::Kind>{TelnetUnit::Kind::Option, TelnetUnit::Kind::Sub,
                                                    TelnetUnit::Kind::Command}));
  }
}

// A flood of commands the program has not read yet is kept to a bound,
// dropped whole past it; the data beside it is all there.
TEST(TelnetFramer, AFloodOfCommandsIsBoundedAndDroppedWhole) {
  TelnetFramer framer;
  std::string in;
  for (int i = 0; i < 5000; ++i) in += Cmd(kDo, 24);
  in += "6";
  std::deque<uint8_t> data;
  framer.Take(reinterpret_cast<const uint8_t*>(in.data()), in.size(), data);
  EXPECT_EQ(std::string(data.begin(), data.end()), "6");
  size_t n = 0;
  TelnetUnit u;
  while (framer.PopCommand(u)) {
    ++n;
    EXPECT_EQ(u.kind, TelnetUnit::Kind::Option);
    EXPECT_EQ(u.option, 24);
  }
  EXPECT_EQ(n, TelnetFramer::kMaxCommands);
}

// The line over a framer reads data from the wire as data (a 255 there is
// the caller's) and negotiates the commands the framer took out.
TEST(TelnetFramer, TheLineOverItNegotiatesWhatItTookOut) {
  TelnetFramer framer;
  std::deque<uint8_t> data;
  const std::string in = Cmd(kDo, 34) + Cmd(kDo, 34);
  framer.Take(reinterpret_cast<const uint8_t*>(in.data()), in.size(), data);
  test::RecordingLine wire;
  wire.Queue("\xff\r\n");
  TelnetLine t(wire, framer);
  EXPECT_EQ(Drain(t), "\xff\r");
  EXPECT_EQ(wire.TakeSent(), Cmd(kWont, 34));
}

TEST(TerminalTypes, TheNameDecidesWhereItCan) {
  struct Case {
    const char* type;
    std::optional<bool> utf8;
  } cases[] = {
      {"xterm", true},         {"XTERM-256COLOR", true}, {"xterm-kitty", true}, {"putty", true},
      {"tmux-256color", true}, {"screen", true},         {"screen.xterm", true}, {"linux", true},
      {"vt100", true},         {"vt220", true},          {"rxvt-256color", true}, {"ansi", false},
      {"ANSI-BBS", false},     {"syncterm", false},      {"pcansi", false},      {"cterm", false},
      {"dumb", std::nullopt},  {"", std::nullopt},       {"ansi-mono", std::nullopt}, {"puttyx", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TypeSpeaksUtf8(c.type), c.utf8) << c.type;
}

}  // namespace
}  // namespace kiv::serial
