/*
 * Checks what a change of text or background colour sends to the caller, and which colour then
 * shows on the caller's terminal and on the local screen. The table tests preset the current
 * colours, make one change and compare the exact bytes, while the exhaustive test feeds sequences
 * to an emulated terminal and reads the cell back. The last tests cover changes that are refused,
 * or that reach only one of the two screens because of the colour-ready, graphics-mode and
 * local-colour settings. Foregrounds run from 0 to 31: the low four bits are the colour, and 16
 * upwards means blinking.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/CallerScreen.h"
#include "support/ScreenHelpers.h"
#include "support/TermKit.h"

namespace kiv::term {
namespace {

using test::CallerScreen;
using test::PcColour;
using test::PenColour;
using test::TermKit;

struct ForegroundCase {
  int from, bg, to;
  std::string sent;
};

class ForegroundBytes : public ::testing::TestWithParam<ForegroundCase> {};

// One case per cell of the old-group/new-group table, plus the grey reset.
TEST_P(ForegroundBytes, ShortestSequence) {
  const ForegroundCase& c = GetParam();
  TermKit k;
  // Presets the colours without sending anything, so the bytes compared below belong to the one
  // change.
  k.output.AssumeColours(static_cast<uint8_t>(c.from), static_cast<uint8_t>(c.bg));
  k.output.SetForeground(c.to);
  EXPECT_EQ(k.line.sent, c.sent);
  EXPECT_EQ(k.output.CurrentForeground(), c.to);
  // The pen keeps colour and blinking apart: 20 is checked as colour 4 with blink on.
  EXPECT_EQ(PenColour(k.Screen()).fg, c.to & 15);
  EXPECT_EQ(PenColour(k.Screen()).blink, c.to >= 16);
}

// Losing bright or blink takes a 0 reset, which also drops the background, so that has to be sent
// again: 15 to 7 on 1 needs 0;37;44, but 7 to 15 on 1 just adds 1;37.
INSTANTIATE_TEST_SUITE_P(
    Groups, ForegroundBytes,
    ::testing::Values(ForegroundCase{15, 0, 3, "\x1b[0;36m"}, ForegroundCase{3, 0, 14, "\x1b[1;33m"},
                      ForegroundCase{7, 1, 15, "\x1b[1;37m"}, ForegroundCase{15, 1, 7, "\x1b[0;37;44m"},
                      ForegroundCase{12, 0, 7, "\x1b[0m"}, ForegroundCase{1, 0, 2, "\x1b[32m"},
                      ForegroundCase{20, 2, 4, "\x1b[0;31;42m"}, ForegroundCase{30, 0, 6, "\x1b[0;33m"},
                      ForegroundCase{9, 0, 10, "\x1b[32m"}, ForegroundCase{20, 3, 12, "\x1b[0;1;31;46m"},
                      ForegroundCase{31, 0, 15, "\x1b[0;1;37m"}, ForegroundCase{2, 0, 20, "\x1b[5;31m"},
                      ForegroundCase{12, 5, 20, "\x1b[0;5;31;45m"}, ForegroundCase{16, 0, 22, "\x1b[33m"},
                      ForegroundCase{28, 1, 17, "\x1b[0;5;34;44m"}, ForegroundCase{7, 0, 30, "\x1b[1;5;33m"},
                      ForegroundCase{15, 0, 31, "\x1b[5;37m"}, ForegroundCase{20, 0, 30, "\x1b[1;33m"},
                      ForegroundCase{24, 0, 31, "\x1b[37m"}),
    [](const auto& info) {
      const ForegroundCase& c = info.param;
      // Test names must be unique and may hold only letters and digits here, so the first case
      // becomes From15To3On0.
      return "From" + std::to_string(c.from) + "To" + std::to_string(c.to) + "On" + std::to_string(c.bg);
    });

// Whatever the old colour and background, the terminal must end up showing
// the new colour on the same background.
TEST(ForegroundSequence, EveryChangeShowsTheNewColourOnACallerTerminal) {
  CallerScreen caller;
  for (int from = 0; from < 32; ++from)
    for (int bg = 0; bg < 8; ++bg)
      for (int to = 0; to < 32; ++to) {
        // The carriage return puts each X in column 1 and the 0 clears what the combination before
        // left, so one terminal serves all 8192.
        std::string full = "\r\x1b[0;";
        if (from & 8) full += "1;";
        if (from & 16) full += "5;";
        full += std::to_string(AnsiForegroundCode(from)) + ";" + std::to_string(AnsiBackgroundCode(bg)) + "m";
        const std::string p = ForegroundSequence(from, to, bg);
        // An empty result is sent as a plain reset, which can pass only where the target is 7 on
        // 0.
        caller.Feed(full + "\x1b[" + (p.empty() ? "0" : p) + "mX");
        ASSERT_EQ(caller.ColourAt(1, 1), (PcColour{to & 15, bg, to >= 16}))
            << "from " << from << " to " << to << " on " << bg << ": " << p;
      }
}

TEST(SetBackground, SendsTheBackgroundOrAResetToGrey) {
  struct Case {
    int fg, from, to;
    std::string sent;
  };
  // With foreground 7, background 0 is the reset state itself, so 0 is enough; with 15 a reset
  // would lose the bright white, so 40 is sent. PC and ANSI numbers differ: 4 becomes 41 and 6
  // becomes 43.
  for (const Case& c : {Case{7, 1, 0, "\x1b[0m"}, Case{15, 1, 0, "\x1b[40m"}, Case{7, 0, 4, "\x1b[41m"},
                        Case{3, 2, 6, "\x1b[43m"}}) {
    TermKit k;
    k.output.AssumeColours(static_cast<uint8_t>(c.fg), static_cast<uint8_t>(c.from));
    k.output.SetBackground(c.to);
    EXPECT_EQ(k.line.sent, c.sent) << c.fg << " " << c.from << "->" << c.to;
    EXPECT_EQ(k.output.CurrentBackground(), c.to);
    EXPECT_EQ(PenColour(k.Screen()).bg, c.to);
  }
}

TEST(SetColour, RefusedChangesTouchNothing) {
  TermKit k;
  // Makes the local pen differ from the output's own state of 7, so a refused change that still
  // set the pen would show.
  k.Screen().SetForeground(5);
  k.output.SetForeground(7);   // already current
  k.output.SetForeground(32);  // no such colour
  k.output.SetBackground(0);   // already current
  k.output.SetBackground(8);
  // The digits 8 and 9 are used up with their code and do not appear as text.
  k.output.WriteCoded("`r8`r9");
  EXPECT_EQ(k.line.sent, "");
  EXPECT_EQ(k.output.CurrentForeground(), 7);
  EXPECT_EQ(k.output.CurrentBackground(), 0);
  EXPECT_EQ(PenColour(k.Screen()), (PcColour{5, 0, false})) << "the local colour is left alone";
}

TEST(SetColour, NothingBeforeColourIsReady) {
  TermKit k;
  // Codes are still taken out of the text, but they change neither the bytes sent nor the current
  // colours.
  k.output.SetColourReady(false);
  k.output.WriteCoded("`@`r3A");
  EXPECT_EQ(k.line.sent, "A");
  EXPECT_EQ(k.output.CurrentForeground(), 7);
  EXPECT_EQ(k.output.CurrentBackground(), 0);
  EXPECT_EQ(test::ColourAt(k.Screen(), 1, 1), (PcColour{7, 0, false}));
}

TEST(SetColour, PlainTextCallerGetsNoColourButTheLocalScreenDoes) {
  TermKit k;
  // In this mode the colour state still moves to 12 on 3, so the local screen follows while the
  // caller gets the bare letter.
  k.output.SetGraphicsMode(1);
  k.output.WriteCoded("`@`r3A");
  EXPECT_EQ(k.line.sent, "A");
  EXPECT_EQ(k.output.CurrentForeground(), 12);
  EXPECT_EQ(test::ColourAt(k.Screen(), 1, 1), (PcColour{12, 3, false}));
}

TEST(SetColour, MonochromeNodeKeepsTheStateButNotTheLocalColour) {
  TermKit k;
  // This cuts off the local pen alone; the caller's sequences and the tracked colours go on as
  // usual.
  k.output.SetLocalColour(false);
  k.output.WriteCoded("`@`r3A");
  EXPECT_EQ(k.line.sent, "\x1b[1;31m\x1b[46mA");
  EXPECT_EQ(k.output.CurrentForeground(), 12);
  EXPECT_EQ(k.output.CurrentBackground(), 3);
  EXPECT_EQ(test::ColourAt(k.Screen(), 1, 1), (PcColour{7, 0, false}));
}

}  // namespace
}  // namespace kiv::term
