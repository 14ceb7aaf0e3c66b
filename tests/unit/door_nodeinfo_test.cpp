/*
 * Checks the sysop's information screen about the node and its caller. The kit fills a node
 * record, opens the screen and copies it at the moment the prompt first looks at the keyboard,
 * then presses a key to let it close. The tests compare the copied rows and colours, and make sure
 * that the caller was sent nothing and that the earlier screen and cursor return.
 */
#include <gtest/gtest.h>

#include <string>

#include "door/NodeInfo.h"
#include "support/ScreenHelpers.h"
#include "support/TermKit.h"

using namespace kiv;
using test::RowTrimmed;

namespace {

struct InfoKit : test::TermKit {
  InfoKit() : info(tp.Get(), node, output) {
    info.SetDisplayName([] { return std::string("The Kiv"); });
    info.SetCallerName([] { return std::string("Zaphod"); });
  }
  // Shows the screen and returns the rows as they stood at the MORE prompt.
  std::vector<std::string> Show() {
    bool seen = false;
    // The prompt's first look at the keyboard: capture, then press a key.
    tp.keyboard.SetPump([&] {
      // The copy has to be made here, while the prompt waits: ShowNodeInfo puts the former screen
      // back before it returns, so reading the rows afterwards would be too late.
      if (!seen) shown.RestoreBytes(tp.screen.SaveBytes());
      seen = true;
      // The pump may run many times, and a key is pushed only when none is pending, so they do not
      // pile up.
      if (tp.keyboard.Pending() == 0) tp.keyboard.Push('x');
    });
    info.ShowNodeInfo();
    tp.keyboard.SetPump(nullptr);
    std::vector<std::string> rows;
    // Screen rows count from 1 but the vector from 0, so screen row 15 is rows[14].
    for (int r = 1; r <= 25; ++r) rows.push_back(RowTrimmed(shown, r));
    return rows;
  }
  door::NodeInfo info;
  platform::TextScreen shown;  // the information screen as the sysop saw it
};

TEST(NodeInfo, ShowsTheNodeAndTheCaller) {
  InfoKit k;
  k.node.baudRate = 38400;
  k.node.localMode = false;
  k.node.graphicsMode = 3;
  k.node.timeLimit = -4;
  k.node.comPort = 2;
  k.node.userFirstName = "ARTHUR";
  k.node.userLastName = "DENT";
  // Shown as 65535, the unsigned 16-bit reading of -1, whereas the time limit of -4 above keeps
  // its sign.
  k.node.accessLevel = -1;
  k.node.nodeNumber = 3;
  k.node.bbsType = 3;
  k.node.dropPath = "C:\\QBBS\\";
  const std::vector<std::string> rows = k.Show();
  // The box is 41 columns wide inside: 2 blanks, 16 of padding, the 7 characters of the name and
  // 16 more.
  const std::string line(41, '\xC4');
  const std::string pad(16, ' ');
  const std::vector<std::string> want = {
      "",
      "\xDA" + line + "\xBF",
      "\xB3  " + pad + "The Kiv" + pad + "\xB3",
      "\xC0" + line + "\xD9",
      "",
      "     Baud rate: 38400",
      "         Local: FALSE",
      "      Graphics: 3",
      "     Time left: -4",
      "      Com Port: 2",
      "          User: ARTHUR DENT",
      "     QORV Name: Zaphod",
      "  Access level: 65535",
      "   Node number: 3",
      "   Locked Baud: Not Locked",
      "",
      "  Software    : QBBS",
      "  Drop file   : DORINFO3.DEF",
      "  Drop Path   : C:\\QBBS\\",
  };
  ASSERT_GE(rows.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(rows[i], want[i]) << "row " << i + 1;
  // Labels in light blue, values in light cyan.
  EXPECT_EQ(test::ColourAt(k.shown, 6, 6).fg, 9);
  // The label with its blanks, colon and space takes 16 columns, so column 17 is the first digit
  // of the speed.
  EXPECT_EQ(test::ColourAt(k.shown, 17, 6).fg, 11);
  EXPECT_EQ(k.line.sent, "") << "the caller sees none of it";
}

TEST(NodeInfo, DefaultsAndLockedSpeed) {
  InfoKit k;
  k.node.lockedBaud = 38400;
  k.node.nodeNumber = 1;
  const std::vector<std::string> rows = k.Show();
  EXPECT_EQ(rows[14], "   Locked Baud: 38400");
  EXPECT_EQ(rows[16], "  Software    : Local");
  EXPECT_EQ(rows[17], "  Drop file   : n/a");
  EXPECT_EQ(rows[18], "  Drop Path   :") << "nothing after the label when unset";
}

TEST(NodeInfo, TitleCentring) {
  struct Case {
    const char* name;
    // Half of what the visible name leaves of 40 columns, rounded down: "The Kiv" gives (40 - 7) /
    // 2 = 16. Colour codes do not count, so "`!Bar" is padded like "Kiv", and a name over 40 gets
    // 0 and is not cut.
    int pad;
  } cases[] = {{"The Kiv", 16}, {"Kiv", 18}, {"`!Bar", 18}, {"", 20},
               {"A name of forty characters, exactly ok.!", 0}, {"A name longer than the box is wide, by far", 0}};
  for (const Case& c : cases) {
    const std::string p(static_cast<size_t>(c.pad), ' ');
    EXPECT_EQ(door::CentredTitle(c.name), p + c.name + p) << c.name;
  }
}

TEST(NodeInfo, PutsTheScreenBackAfterTheKey) {
  InfoKit k;
  k.output.WriteCoded("`@The caller's view, `!in colour");
  // Moves the cursor away from the end of the text, so that its position has to be restored as
  // well as the cells.
  k.Screen().GotoXY(12, 7);
  const auto before = k.Screen().SaveBytes();
  k.Show();
  EXPECT_TRUE(k.Screen().SaveBytes() == before);
  EXPECT_EQ(k.Screen().CursorCol(), 12);
  EXPECT_EQ(k.Screen().CursorRow(), 7);
}

}  // namespace
