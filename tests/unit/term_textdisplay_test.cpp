/*
 * Checks the display of text files, either one section found by its header line or a whole file
 * with page pauses. Each test puts a file in a temporary folder, shows it and compares the local
 * screen or the bytes that reached an in-memory line. Waits for a key are answered by a clock that
 * can push one, so prompts do not block. Sections and whole files treat some codes and keys
 * differently, and the tests pin down both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>

#include "files/SharedFiles.h"
#include "support/ScreenHelpers.h"
#include "support/TempFolder.h"
#include "support/TestPlatform.h"
#include "term/CallerLine.h"
#include "term/TextDisplay.h"
#include "term/Terminal.h"

namespace {

using namespace kiv;

// The caller's line: bytes the caller "types", and a count of the times the
// queued output was thrown away.
class Line final : public term::CallerLine {
 public:
  void Send(uint8_t b) override { sent.push_back(static_cast<char>(b)); }
  bool DataWaiting() override { return !incoming.empty(); }
  uint8_t Receive() override {
    // An empty queue gives 0 instead of blocking; taking the front of an empty deque would be
    // undefined.
    if (incoming.empty()) return 0;
    uint8_t b = incoming.front();
    incoming.pop_front();
    return b;
  }
  bool Carrier() override { return true; }
  void PurgeOutput() override { ++discards; }
  std::string sent;
  std::deque<uint8_t> incoming;
  int discards = 0;
};

// A manual clock on which the caller answers every wait for a key: each
// MORE prompt costs one key.
class AnsweringClock final : public platform::Clock {
 public:
  platform::TimeOfDay Now() override { return inner.Now(); }
  platform::Date Today() override { return inner.Today(); }
  void Sleep(int ms) override { inner.Sleep(ms); }
  void WaitForInput(int ms) override {
    inner.WaitForInput(ms);
    // Time moves on first and the key arrives after it. Without an answer the wait just passes,
    // since calling an empty function would throw.
    if (answer) answer();
  }
  platform::ManualClock inner;
  std::function<void()> answer;
};

struct Display {
  explicit Display(bool remote = false)
      : tp(dir.Path()),
        pf(Pf()),
        term(pf),
        shared(pf, output),
        display(output, input, shared) {
    output.SetColourReady(true);
    output.SetLocalAnsi(true);
    output.SetGraphicsMode(3);
    // The line is attached only on request, for tests that look at the bytes sent or type as the
    // caller.
    if (remote) {
      output.SetLine(&line);
      output.SetLocalMode(false);
    }
    tp.screen.SetWindow(1, 1, 80, 24);
  }
  // Takes over the test platform's devices but puts in the answering clock, so that waits for
  // input can be answered.
  platform::Platform Pf() {
    platform::Platform p = tp.Get();
    return platform::Platform{p.screen, p.keyboard, clock, p.files, p.exits, p.random, p.speaker, p.video, p.console};
  }
  std::string Row(int r) const { return test::RowTrimmed(tp.screen, r); }
  // Gives 24 lines, blank rows included, so a whole screen can be compared as one string.
  std::string Screen() const {
    std::string all;
    for (int r = 1; r <= 24; ++r) all += Row(r) + "\n";
    return all;
  }
  void AnswerPrompts() {
    // The key is there once the first wait ends, so the number of waits equals the number of
    // prompts.
    clock.answer = [this] {
      tp.keyboard.PushText("x");
      ++prompts;
    };
  }

  // The order of these fields matters, because members are built in the order they are declared:
  // the folder before the platform that takes its path, the platform and clock before Pf() reads
  // them, and the terminal before the references into it and the objects that use them.
  test::TempFolder dir;
  test::TestPlatform tp;
  AnsweringClock clock;
  Line line;
  platform::Platform pf;
  term::Terminal term;
  term::Ansi& ansi = term.Ansi();
  term::Output& output = term.Output();
  term::Input& input = term.Input();
  term::HotKeys& hotKeys = term.HotKeys();
  term::StatusLine& status = term.Status();
  files::SharedFiles shared;
  term::TextDisplay display;
  int prompts = 0;
};

TEST(TextDisplay, SectionIsTheTextAfterItsWholeHeaderLine) {
  // The header has to match as a whole line, so HELP2 and HELPME are not HELP. A single @ is text,
  // but @# ends the section even in mid-line: @@# shows one @. LF, CR and the pair each count as
  // one line end.
  struct Case {
    const char* name;
    std::string file;
    std::string screen;
  } cases[] = {
      {"whole-line match", "@#HELP2\r\nwrong\r\n@#HELP\r\nright\r\n@#NEXT\r\nafter\r\n", "right\n"},
      {"to the end of the file", "before\r\n@#HELP\r\nlast", "last\n"},
      {"@ without #", "@#HELP\r\nmail@home @\r\n@@#", "mail@home @\n@\n"},
      {"LF and CR alone", "@#HELP\nfirst\nsecond\rthird\r\rfifth\n\r\n", "first\nsecond\nthird\n\nfifth\n\n"},
      {"codes dropped", "@#HELP\r\nA`bB`~C`\\D`)E`;F`yG`r9H`\r\nI`", "ABCDEFGH\nI\n"},
      {"no section", "@#HELPME\r\nx\r\n", "  Cannot find HELP inside of k.txt!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Display d;
    d.dir.Put("k.txt", c.file);
    d.display.DisplaySection("HELP", "k.txt");
    // Fills the expected text up to 24 lines: one line of text needs 23 empty ones.
    std::string want = c.screen + std::string(24 - std::count(c.screen.begin(), c.screen.end(), '\n'), '\n');
    EXPECT_EQ(d.Screen(), want);
  }
}

TEST(TextDisplay, SectionColoursClearAndKeys) {
  Display d;
  d.dir.Put("k.txt", "@#A\r\n`r3`!cyan`r8 still`4red\r\n@#B\r\n`cgone");
  d.tp.keyboard.PushText("q");
  d.display.DisplaySection("A", "k.txt");
  EXPECT_EQ(d.Row(1), "cyan stillred");
  EXPECT_EQ(test::ColourAt(d.tp.screen, 1, 1), (test::PcColour{11, 3, false}));
  // Column 11 is the first letter after the ten of "cyan still". Its background is still 3, as the
  // r code with 8 changes nothing.
  EXPECT_EQ(test::ColourAt(d.tp.screen, 11, 1), (test::PcColour{4, 3, false}));
  EXPECT_EQ(d.output.CurrentForeground(), d.output.DefaultForeground());
  // A key pressed meanwhile is used up, not left for the bar.
  EXPECT_EQ(d.tp.keyboard.Pending(), 0u);

  d.display.DisplaySection("B", "k.txt");
  EXPECT_EQ(d.Row(1), "");
  // The clear code goes down two lines after clearing, so the text begins in row 3.
  EXPECT_EQ(d.Row(3), "gone");
}

TEST(TextDisplay, MissingFileLeavesThePauseAsItWas) {
  // Both settings are tried, because code that left the pause at one fixed value would pass with
  // that value alone.
  for (bool pause : {false, true}) {
    Display d;
    d.output.SetScreenPause(pause);
    d.display.DisplaySection("HELP", "nothere.txt");
    EXPECT_EQ(d.Row(1), "File nothere.txt missing - please inform sysop!");
    EXPECT_EQ(d.output.ScreenPause(), pause);
    d.display.DisplayFile("nothere.ans");
    EXPECT_EQ(d.Row(2), "File nothere.ans missing - please inform sysop");
    EXPECT_EQ(d.output.ScreenPause(), pause);
  }
}

TEST(TextDisplay, LongLinesAreShownWhole) {
  const std::string longLine(10000, 'z');
  Display d(true);
  // The long header in front has to be skipped whole too, or its remainder could be taken for a
  // line of its own.
  d.dir.Put("k.txt", "@#" + longLine + "\r\n@#LONG\r\n" + longLine + "!\r\nend\r\n");
  d.display.DisplaySection("LONG", "k.txt");
  EXPECT_EQ(d.line.sent, longLine + "!\r\nend\r\n");
  d.line.sent.clear();
  // A CR alone is sent on as CR and LF.
  d.dir.Put("p.ans", longLine + "\rtail");
  d.display.DisplayFile("p.ans");
  EXPECT_EQ(d.line.sent, longLine + "\r\ntail");
  // 10000 characters fill 125 rows of 80, so the screen has scrolled and the tail stands in the
  // last row.
  EXPECT_EQ(d.Row(24), "tail");
}

// Builds n lines and puts other in place of line number special. Counting starts at 1, so the
// default 0 replaces nothing.
std::string Lines(int n, const std::string& line, int special = 0, const std::string& other = "") {
  std::string s;
  for (int i = 1; i <= n; ++i) s += i == special ? other : line;
  return s;
}

TEST(TextDisplay, WholeFilePausesEveryTwentyThreeLines) {
  struct Case {
    const char* name;
    std::string file;
    int prompts;
  } cases[] = {
      {"23 lines", Lines(23, "a\r\n"), 0},
      {"24 lines", Lines(24, "b\r\n"), 1},
      {"50 lines, LF alone", Lines(50, "c\n"), 2},
      {"`; starts the page again", Lines(40, "d\r\n", 21, "`;\r\n"), 0},
      {"`c starts the page again", Lines(40, "e\r\n", 21, "`c\r\n"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Display d;
    d.AnswerPrompts();
    d.dir.Put("p.ans", c.file);
    d.display.DisplayFile("p.ans");
    EXPECT_EQ(d.prompts, c.prompts);
    // The test never switches the pause on, so DisplayFile does it for the time of the display and
    // has to switch it off again.
    EXPECT_FALSE(d.output.ScreenPause());
  }
}

TEST(TextDisplay, WholeFileStopsForABlankOnly) {
  struct Case {
    const char* key;
    bool stops;
  } cases[] = {{" ", true}, {"q", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.key[0]));
    Display d(true);
    d.dir.Put("p.ans", "`2one\r\ntwo\r\n");
    // The key is waiting before the display starts, so a blank stops it before the first row
    // appears. Any output still queued is then thrown away once, while q is used up without
    // effect.
    d.line.incoming.push_back(static_cast<uint8_t>(c.key[0]));
    d.display.DisplayFile("p.ans");
    EXPECT_TRUE(d.line.incoming.empty());
    EXPECT_EQ(d.line.discards, c.stops ? 1 : 0);
    EXPECT_EQ(d.Row(1), c.stops ? "" : "one");
    EXPECT_EQ(d.Row(2), c.stops ? "" : "two");
    EXPECT_FALSE(d.output.ScreenPause());
  }
}

TEST(TextDisplay, WholeFileCodesDifferFromSections) {
  Display d;
  d.dir.Put("p.ans", "`)blink`~`r2bg\r\n");
  d.display.DisplayFile("p.ans");
  // Here the ~ code prints a backquote and the ) code sets blinking colour 4, whereas a section
  // drops both.
  EXPECT_EQ(d.Row(1), "blink`bg");
  EXPECT_EQ(test::ColourAt(d.tp.screen, 1, 1), (test::PcColour{4, 0, true}));
  // Column 7 is the b after the backquote: the background changes while colour and blinking stay.
  EXPECT_EQ(test::ColourAt(d.tp.screen, 7, 1), (test::PcColour{4, 2, true}));
  // The file's last colour does not outlast the display.
  EXPECT_EQ(d.output.CurrentForeground(), d.output.DefaultForeground());
}

}  // namespace
