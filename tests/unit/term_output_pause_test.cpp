/*
 * Checks the MORE prompt when it is called directly, through a code in the text, around a mail
 * reader and by the automatic page pause. Each test starts with coloured text on row 1 and three
 * keys waiting, so the number of keys left tells how many prompts or reads took place. A prompt
 * has to give back the colours it found, and on a graphics terminal it also has to wipe itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/ScreenHelpers.h"
#include "support/TermKit.h"

namespace kiv::term {
namespace {

using test::PcColour;
using test::PenColour;
using test::RowTrimmed;
using test::TermKit;

struct PauseKit : TermKit {
  PauseKit() {
    // 12 on 3 differs from the starting 7 on 0, so a prompt that fell back to the defaults would
    // be caught.
    output.WriteCoded("`@`r3Text");
    tp.keyboard.PushText("abc");
  }
  size_t KeysLeft() { return tp.keyboard.Pending(); }
};

TEST(MorePrompt, WaitsForAKeyErasesItselfAndRestoresTheColours) {
  PauseKit k;
  k.output.MorePrompt();
  EXPECT_EQ(k.KeysLeft(), 2u);
  EXPECT_NE(k.line.sent.find("[\x1b[36mMORE\x1b[34m]"), std::string::npos);
  EXPECT_EQ(RowTrimmed(k.Screen(), 1), "Text");
  EXPECT_EQ(k.Caller().RowTrimmed(1), "Text");
  // Text fills columns 1 to 4, so an erased prompt leaves the cursor in column 5.
  EXPECT_EQ(k.Screen().CursorCol(), 5);
  EXPECT_EQ(k.Caller().CursorCol(), 5);
  EXPECT_EQ(k.output.CurrentForeground(), 12);
  EXPECT_EQ(k.output.CurrentBackground(), 3);
  EXPECT_EQ(PenColour(k.Screen()), (PcColour{12, 3, false}));
}

TEST(MorePrompt, PlainTextTerminalGetsANewLineInstead) {
  PauseKit k;
  k.output.SetGraphicsMode(1);
  // Drops the bytes sent by the constructor, so that the comparison covers the prompt alone.
  k.line.sent.clear();
  k.output.WriteCoded("`k");
  EXPECT_EQ(k.KeysLeft(), 2u);
  EXPECT_EQ(k.line.sent, "  [MORE]\r\n");
  EXPECT_EQ(RowTrimmed(k.Screen(), 1), "Text  [MORE]");
  EXPECT_EQ(k.Screen().CursorRow(), 2);
}

TEST(MoreThenMail, PromptsAgainOnlyWhenMailWasShown) {
  struct Case {
    bool readerSet, mailShown;
    size_t keysLeft;
  };
  // The first prompt takes one of the three keys; only mail that was shown brings a second prompt,
  // which leaves one.
  for (const Case& c : {Case{false, false, 2}, Case{true, false, 2}, Case{true, true, 1}}) {
    PauseKit k;
    int reads = 0;
    if (c.readerSet)
      k.output.SetMailReader([&] {
        ++reads;
        // Leaves another colour behind, so the checks for 12 on 3 prove a restore even when no
        // second prompt follows.
        k.output.WriteCoded("`2mail");
        return c.mailShown;
      });
    k.output.MoreThenMail();
    EXPECT_EQ(k.KeysLeft(), c.keysLeft);
    EXPECT_EQ(reads, c.readerSet ? 1 : 0);
    EXPECT_EQ(k.output.CurrentForeground(), 12);
    EXPECT_EQ(k.output.CurrentBackground(), 3);
  }
}

TEST(PagePause, TheTwentyThirdLineAfterAKeyPauses) {
  PauseKit k;
  k.output.SetScreenPause(true);
  k.input.ReadChar();  // starts the count
  // ReadChar took the first key, so two must remain after 22 lines; the next line brings the
  // prompt, which takes another.
  for (int i = 0; i < 22; ++i) k.output.WriteRawLine("line");
  EXPECT_EQ(k.KeysLeft(), 2u);
  k.output.WriteRawLine("line");
  EXPECT_EQ(k.KeysLeft(), 1u);
  EXPECT_EQ(k.output.LineCount(), 1);
  EXPECT_EQ(RowTrimmed(k.Screen(), 24), "") << "the prompt is erased";
  EXPECT_EQ(k.output.CurrentForeground(), 12);
  EXPECT_NE(k.line.sent.find("\x1b[0;32;46m  \x1b[1;34m[\x1b[36mMORE\x1b[34m]"), std::string::npos);
}

TEST(PagePause, AKeyInBetweenStartsTheCountAgain) {
  PauseKit k;
  k.output.SetScreenPause(true);
  for (int i = 0; i < 15; ++i) k.output.WriteRawLine("line");
  k.input.ReadChar();
  // 37 lines have gone out by the end, but only 22 since the key, one short of a pause.
  for (int i = 0; i < 22; ++i) k.output.WriteRawLine("line");
  EXPECT_EQ(k.KeysLeft(), 2u);
}

TEST(PagePause, OffMeansNoPause) {
  PauseKit k;
  for (int i = 0; i < 60; ++i) k.output.WriteRawLine("line");
  EXPECT_EQ(k.KeysLeft(), 3u);
}

}  // namespace
}  // namespace kiv::term
