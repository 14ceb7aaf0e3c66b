#include <gtest/gtest.h>

#include <fstream>

#include "host/SharedFiles.h"
#include "support/ScreenHelpers.h"
#include "support/TempFolder.h"
#include "support/TestPlatform.h"
#include "term/Ansi.h"
#include "term/Input.h"
#include "term/Kit.h"
#include "term/Output.h"
#include "term/TextDisplay.h"

namespace {

struct Display {
  Display() : tp(dir.Path()), kit(tp.Get()), ansi(tp.screen), output(kit), input(kit), shared(kit), display(kit) {
    kit.output = &output;
    kit.ansi = &ansi;
    kit.input = &input;
    kit.files = &shared;
    kit.display = &display;
    output.ColourReady = true;
    output.LocalAnsi = true;
    tp.screen.SetWindow(1, 1, 80, 24);
  }
  void File(const char* name, const std::string& text) {
    std::ofstream(dir.Path() + "/" + name, std::ios::binary) << text;
  }
  std::string Row(int r) { return kiv::test::RowTrimmed(tp.screen, r); }
  kiv::test::TempFolder dir;
  kiv::test::TestPlatform tp;
  kiv::Kit kit;
  kiv::term::Ansi ansi;
  kiv::term::Output output;
  kiv::term::Input input;
  kiv::host::SharedFiles shared;
  kiv::term::TextDisplay display;
};

TEST(TextDisplay, SectionMatchesTheWholeHeaderLineAndEndsAtTheNextMark) {
  Display d;
  d.File("t.dat", "@#HELP2\r\nwrong\r\n@#HELP\r\nright`4 here\r\nmail@home\r\n@#NEXT\r\nno\r\n");
  d.display.DisplaySection("HELP", "t.dat");
  EXPECT_EQ(d.Row(1), "right here");
  EXPECT_EQ(d.Row(2), "mail@home");  // an "@" without "#" is shown with what follows
  EXPECT_EQ(d.Row(3), "");
  EXPECT_EQ(d.tp.screen.At(7, 1).attr & 15, 4);
}

TEST(TextDisplay, SectionRunsToTheEndOfAFileWithoutAClosingMarkAndEatsKeys) {
  Display d;
  d.File("t.dat", "@#END\nlast line");  // LF only, no line end at all at the close
  d.tp.keyboard.PushText("x");
  d.display.DisplaySection("END", "t.dat");
  EXPECT_EQ(d.Row(1), "last line");
  EXPECT_FALSE(d.input.KeyWaiting());
}

TEST(TextDisplay, MissingFileOrSectionSaysSoAndKeepsThePause) {
  Display d;
  d.output.ScreenPause = true;
  d.display.DisplaySection("HELP", "none.dat");
  EXPECT_EQ(d.Row(1), "File none.dat missing - please inform sysop!");
  d.File("t.dat", "@#OTHER\r\n");
  d.display.DisplaySection("HELP", "t.dat");
  EXPECT_EQ(d.Row(2), "  Cannot find HELP inside of t.dat!");
  EXPECT_TRUE(d.output.ScreenPause);
  d.display.DisplayFile("gone.ans");
  EXPECT_EQ(d.Row(3), "File gone.ans missing - please inform sysop");
}

TEST(TextDisplay, WholeFileDropsLettersAndStopsAtABlank) {
  Display d;
  d.File("sheet.ans", "`%one\r\ntwo\r\n");
  d.tp.keyboard.PushText("q");  // a letter is dropped and the display goes on
  d.display.DisplayFile("sheet.ans");
  EXPECT_EQ(d.Row(1), "one");
  EXPECT_EQ(d.Row(2), "two");
  EXPECT_EQ(d.tp.screen.At(1, 1).attr & 15, 15);
  EXPECT_FALSE(d.output.ScreenPause);

  Display e;
  e.File("sheet.ans", "one\r\ntwo\r\n");
  e.tp.keyboard.PushText(" ");  // a blank stops it before the first character
  e.display.DisplayFile("sheet.ans");
  EXPECT_EQ(e.Row(1), "");
}

}  // namespace
