/*
 * Checks the status line on row 25 of the local screen: its texts and colours, the countdown, and
 * the end of a visit whose time is nearly up. The tests fix the start time and the limit, move the
 * clock and draw. The end of a visit arrives as a ProgramEnd exception with code 0, which the
 * tests catch. The last test reaches the same drawing through WaitKey instead of calling it
 * directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "door/Startup.h"
#include "platform/ExitChain.h"
#include "support/ScreenHelpers.h"
#include "support/TermKit.h"
#include "term/Input.h"
#include "term/StatusLine.h"

namespace kiv::term {
namespace {

using platform::ProgramEnd;
using platform::TimeOfDay;
using test::ColourAt;
using test::PcColour;
using test::RowText;

struct StatusKit : test::TermKit {
  StatusKit() {
    status.SetDisplayName("The Kiv");
    node.userFirstName = "JOHN";
    node.userLastName = "DOE";
    node.nodeNumber = 3;
    // Thirty minutes from 12:00:00, so the time left follows from the clock alone.
    input.SetTimeLimit(30);
    input.SetStartTime({12, 0, 0, 0});
  }
  // The time part of row 25, from column 70 on.
  std::string TimeShown() { return RowText(Screen(), 25).substr(69); }
};

TEST(StatusLine, StartOfAVisit) {
  StatusKit k;
  auto& s = k.Screen();
  // Sets an unusual position, colour and cursor shape, so that the checks at the end can tell a
  // restore from a default.
  s.GotoXY(12, 7);
  s.SetAttr(0x0C);
  k.tp.video.HideCursor();
  k.status.DrawStatusLine();

  const std::string row = RowText(s, 25);
  EXPECT_EQ(row.substr(0, 8), "JOHN DOE");
  // "The Kiv - Node 3" is 16 long: it starts at column 40 - 8.
  EXPECT_EQ(row.substr(31, 16), "The Kiv - Node 3");
  // A full minute shows as 60 seconds of the minute before, so thirty minutes read 29:60 and not
  // 30:00.
  EXPECT_EQ(k.TimeShown(), "29:60      ");
  EXPECT_EQ(ColourAt(s, 1, 25), (PcColour{14, 1}));
  EXPECT_EQ(ColourAt(s, 32, 25), (PcColour{10, 1}));
  EXPECT_EQ(ColourAt(s, 70, 25), (PcColour{15, 1}));
  EXPECT_EQ(ColourAt(s, 20, 25), (PcColour{7, 1})) << "the rest in the status colour";

  // Everything the bar had is back.
  EXPECT_EQ(s.CursorCol(), 12);
  EXPECT_EQ(s.CursorRow(), 7);
  EXPECT_EQ(s.Attr(), 0x0C);
  EXPECT_EQ(s.WinBottom(), 24);
  EXPECT_TRUE(s.CursorHidden());
  EXPECT_EQ(k.line.sent, "") << "the status line is the sysop's";
}

TEST(StatusLine, TimePartCountsDownAndTheFixedPartIsDrawnOnce) {
  StatusKit k;
  k.status.DrawStatusLine();
  // The new name must not appear: later draws renew only the time.
  k.node.userFirstName = "SOMEONE";
  struct Case {
    TimeOfDay now;
    std::string shown;
  } cases[] = {{{12, 0, 1, 0}, "29:59   "}, {{12, 5, 30, 0}, "24:30   "}, {{12, 27, 59, 50}, "2:1   "}};
  // At 12:05:30 the minutes are 30 - 5 - 1 = 24 and the seconds 60 - 30 = 30. There are no leading
  // zeros, so the time gets shorter, and the blanks expected after it prove that old digits are
  // wiped.
  for (const Case& c : cases) {
    k.tp.clock.Set(c.now);
    k.status.DrawStatusLine();
    EXPECT_EQ(k.TimeShown().substr(0, c.shown.size()), c.shown);
  }
  EXPECT_EQ(RowText(k.Screen(), 25).substr(0, 8), "JOHN DOE");
}

TEST(StatusLine, EndsTheVisitWhenFewerThanTwoMinutesAreLeft) {
  struct Case {
    // The end comes exactly at 12:29:00, when 29 of the 30 minutes are gone; a hundredth of a
    // second earlier the visit still goes on.
    TimeOfDay now;
    bool ends;
  } cases[] = {{{12, 28, 0, 0}, false}, {{12, 28, 59, 99}, false}, {{12, 29, 0, 0}, true}, {{13, 0, 0, 0}, true}};
  for (const Case& c : cases) {
    StatusKit k;
    k.tp.video.HideCursor();
    k.tp.clock.Set(c.now);
    bool ended = false;
    try {
      k.status.DrawStatusLine();
    } catch (const ProgramEnd& e) {
      ended = true;
      EXPECT_EQ(e.code, 0);
    }
    EXPECT_EQ(ended, c.ends) << c.now.minute << ":" << c.now.second;
    EXPECT_EQ(k.Screen().CursorHidden(), !c.ends) << "the normal cursor comes back at the end";
  }
}

TEST(StatusLine, LongNamesStayOnTheBottomRow) {
  StatusKit k;
  k.node.userFirstName = std::string(30, 'F');
  k.node.userLastName = std::string(30, 'L');
  k.status.SetDisplayName(std::string(70, 'N'));
  // Writing past the end of the bottom row could scroll the screen, and this text would then leave
  // row 1.
  k.Screen().WriteLine("top row");
  k.status.DrawStatusLine();
  EXPECT_EQ(test::RowTrimmed(k.Screen(), 1), "top row") << "nothing scrolled";
  // The display name is cut from 70 characters to 60.
  EXPECT_EQ(k.status.DisplayName().size(), 60u);
}

TEST(StatusLine, WaitKeyDrawsOnEntryAndEndsAVisitThatRunsOut) {
  StatusKit k;
  k.input.SetStatusOn(true);
  k.line.Queue("a");
  // The key is already waiting, so the time found on row 25 proves that the line is drawn before
  // the key is returned.
  EXPECT_EQ(k.input.WaitKey(), 'a');
  EXPECT_EQ(k.TimeShown().substr(0, 5), "29:60");

  // Three minutes allowed: the caller's time runs out before the idle drop
  // would come, at the first redraw after two minutes have passed.
  StatusKit k2;
  k2.input.SetStatusOn(true);
  k2.input.SetTimeLimit(3);
  try {
    k2.input.WaitKey();
    // No key is queued here, so the exception is the only expected way out of the wait.
    FAIL() << "the visit did not end";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.code, 0);
  }
  // The clock still stands where the visit ended. With three minutes allowed that is due at
  // 12:02:00, and the 15 seconds of slack cover the gap between two redraws.
  const int32_t t = k2.tp.clock.Now().Hundredths();
  EXPECT_GE(t, (TimeOfDay{12, 2, 0, 0}).Hundredths());
  EXPECT_LT(t, (TimeOfDay{12, 2, 15, 0}).Hundredths()) << "redrawn every thousand passes or so";
  EXPECT_EQ(k2.line.sent, "") << "time up is silent";
}

}  // namespace
}  // namespace kiv::term
