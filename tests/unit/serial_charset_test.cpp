// The caller's line for a UTF-8 terminal: the PC's glyphs out, typed
// characters in as code-page bytes, and the question asked with auto.
#include <gtest/gtest.h>

#include <string>

#include "serial/CharsetLine.h"
#include "serial/CharsetProbe.h"
#include "platform/Clock.h"
#include "support/RecordingLine.h"

namespace kiv::serial {
namespace {

std::string Drain(CharsetLine& line) {
  std::string got;
  while (line.DataWaiting()) got.push_back(static_cast<char>(line.Receive()));
  return got;
}

// A code the terminal acts on, sent to be seen: its glyph in UTF-8, a
// printable stand-in in code page 437.
TEST(CharsetLine, APictureOfAControlCodeIsNeverTheCodeItself) {
  struct Case {
    uint8_t code;
    const char *utf8, *cp437;
  } cases[] = {{7, "\u2022", "*"},  {8, "\u25D8", "#"},  {9, "\u25CB", "o"},  {10, "\u25D9", "0"},
               {11, "\u2642", "m"}, {12, "\u2640", "+"}, {13, "\u266A", "d"}, {26, "\u2192", ">"},
               {27, "\u2190", "<"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.code});
    test::RecordingLine wire;
    CharsetLine line(wire);
    line.UseUtf8(true);
    line.SendPicture(c.code);
    EXPECT_EQ(wire.TakeSent(), c.utf8);
    line.UseUtf8(false);
    line.SendPicture(c.code);
    EXPECT_EQ(wire.TakeSent(), c.cp437);
  }
}

TEST(CharsetLine, SendsThePcGlyphsInUtf8AndTheTerminalsControlsAsTheyAre) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\x01", "\u263A"},                          // the player's face
      {"\xdb\xb0\xc4\xb3", "\u2588\u2591\u2500\u2502"},  // blocks and box lines
      {"\xe0\xeb\xe5\xe9\xec", "\u03B1\u03B4\u03C3\u0398\u221E"},  // the regulars
      {"\x7f\x1e\x18", "\u2302\u25B2\u2191"},
      {"\x1b[0;1;33m", "\x1b[0;1;33m"},
      {std::string("\r\n\b\t\a\x0c\0", 7), std::string("\r\n\b\t\a\x0c\0", 7)},
      {"plain text", "plain text"},
  };
  const std::string all = [&] {
    std::string a;
    for (const Case& c : cases) a += c.in;
    return a;
  }();
  for (const Case& c : cases) {
    test::RecordingLine wire;
    CharsetLine line(wire);
    line.UseUtf8(true);
    for (char ch : c.in) line.Send(static_cast<uint8_t>(ch));
    EXPECT_EQ(wire.TakeSent(), c.out);
    // A write of many bytes at once, split anywhere, sends the same.
    for (size_t cut = 0; cut <= c.in.size(); ++cut) {
      line.SendText(std::string_view(c.in).substr(0, cut));
      line.SendText(std::string_view(c.in).substr(cut));
      EXPECT_EQ(wire.TakeSent(), c.out) << "cut at " << cut;
    }
  }
  test::RecordingLine wire;
  CharsetLine untouched(wire);
  for (char ch : std::string("\x01\xdb")) untouched.Send(static_cast<uint8_t>(ch));
  EXPECT_EQ(wire.TakeSent(), "\x01\xdb");
  untouched.SendText(all);
  EXPECT_EQ(wire.TakeSent(), all);
}

// A character typed becomes its code-page byte; one the code page lacks,
// a broken sequence or a glyph that stands for a control code gives nothing,
// and nothing of any of them ever comes as a key of its own.
TEST(CharsetLine, TypedCharactersArriveAsCodePageBytesWholeOrNotAtAll) {
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"ascii", "Zed 8\r", "Zed 8\r"},
      {"a letter of the code page", "caf\u00e9", "caf\x82"},
      {"a box line", "\u2500", "\xc4"},
      {"the euro sign is not on a PC", "\u20ac" "6", "6"},
      {"an emoji", "\U0001F600" "x", "x"},
      {"the face's glyph is not Ctrl-A", "\u263A\u2666\u2190x", "x"},
      {"a stray continuation byte", "\x82" "a", "a"},
      {"a sequence cut short by a key", "\xe2\x82" "a", "a"},
      {"an overlong form", "\xc0\xaf" "b", "b"},
      {"an escape sequence", "\x1b[A", "\x1b[A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t at = 0; at < c.in.size(); ++at) {
      test::RecordingLine wire;
      CharsetLine line(wire);
      line.UseUtf8(true);
      wire.Queue(at == 0 ? c.in : c.in.substr(0, at));
      std::string got = Drain(line);
      if (at > 0) {
        wire.Queue(c.in.substr(at));
        got += Drain(line);
      }
      EXPECT_EQ(got, c.out) << "split at " << at;
    }
  }
}

// The terminal the probe talks to: it answers the cursor-position request
// with the column the probe left it at, or not at all.
struct ProbeCase {
  const char* name;
  std::string answer;  // queued before the probe runs
  bool utf8;
  std::string typed;   // what is left for the bar
  int waitedAtLeastMs;
  term::WindowSize window;  // as the second answer gave it
};

TEST(CharsetProbe, OneColumnForTheCharacterIsUtf8AndSilenceIsCodePage437) {
  const ProbeCase cases[] = {
      {"answers one column on", "\x1b[5;2R", true, "", kWindowAnswerMs, {}},
      {"answers two columns on", "\x1b[5;3R", false, "", kWindowAnswerMs, {}},
      {"and the window's size", "\x1b[5;2R\x1b[25;40R", true, "", 0, {40, 25}},
      {"numbers too long for a window are no answer", "\x1b[5;3R\x1b[99999;999999R", false,
       "\x1b[99999;999999R", kWindowAnswerMs, {}},
      {"keys typed around the answer are kept", "q\x1b[12;2Rw", true, "qw", kWindowAnswerMs, {}},
      {"a cursor key is not an answer", "\x1b[A", false, "\x1b[A", kCharsetAnswerMs, {}},
      {"says nothing", "", false, "", kCharsetAnswerMs, {}},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingLine wire;
    platform::ManualClock clock;
    wire.Queue(c.answer);
    std::string typed;
    term::WindowSize window;
    EXPECT_EQ(TerminalSpeaksUtf8(wire, clock, typed, window), c.utf8);
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(window, c.window);
    EXPECT_GE(clock.TotalWaitedMs(), c.waitedAtLeastMs);
    EXPECT_LE(clock.TotalWaitedMs(), c.waitedAtLeastMs + 100);
    EXPECT_EQ(wire.TakeSent(), "\r\xc3\xa9\x1b[6n\x1b[999;999H\x1b[6n\r  \r");
  }
}

TEST(CharsetProbe, AGoneCallerIsNotWaitedFor) {
  test::RecordingLine wire;
  wire.carrier = false;
  platform::ManualClock clock;
  std::string typed;
  EXPECT_FALSE(TerminalSpeaksUtf8(wire, clock, typed));
  EXPECT_EQ(clock.TotalWaitedMs(), 0);
}

TEST(CharsetLine, WhatWasTypedDuringTheQuestionIsReadFirst) {
  test::RecordingLine wire;
  CharsetLine line(wire);
  line.UseUtf8(true);
  line.GiveBack("\xc3");
  wire.Queue("\xa9z");
  EXPECT_EQ(Drain(line), "\x82z");
}

}  // namespace
}  // namespace kiv::serial
