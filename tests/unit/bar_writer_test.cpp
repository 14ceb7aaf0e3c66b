/*
 * Drives the bar's text writer and compares what the sysop's local screen and the caller's
 * terminal show for the same output. A test that needs a screen or a key builds its own kit,
 * writes text or a message through it, and then reads characters and colours back by row and
 * column. For keys, bytes are queued on the caller's line or pushed on the local keyboard, and a
 * tick callback looks at the state while the writer waits. A wait needs a key from somewhere, so
 * the tests that expect one queue it from inside that callback.
 */
#include <gtest/gtest.h>

#include <string>

#include "bar/BarWriter.h"
#include "support/ExpectedScreen.h"
#include "support/ScreenHelpers.h"
#include "support/TermKit.h"

using kiv::bar::BarWriter;
using kiv::test::Pin;
using kiv::test::PcColour;
using kiv::test::ShowsPinned;
using kiv::test::TermKit;
namespace dir = kiv::bar::dir;

namespace {

// The bar's writer on a remote caller's terminal layer.
struct WriterKit {
  WriterKit() : writer(tk.output, tk.input) {}
  // Columns 15..61 of row 22, the paged message line, on the local screen.
  std::string MessageLine() { return kiv::test::RowText(tk.Screen(), 22).substr(14, 47); }
  // The same stretch as the caller's terminal holds it: index 14 is column 15, and 47 characters
  // reach column 61.
  std::string CallerMessageLine() { return tk.Caller().RowText(22).substr(14, 47); }
  // Must stay declared before the writer: members are built in declaration order, and the writer's
  // constructor takes this kit's output and input.
  TermKit tk;
  BarWriter writer;
};

std::string Blanks(size_t n) { return std::string(n, ' '); }

}  // namespace

TEST(BarWriter, EveryBarColourCodeSetsItsColourOnBothScreensAndTheBackgroundEndsBlack) {
  struct Case {
    const char* code;
    PcColour colour;  // of the "X" after the code, written from a grey on magenta pen
  } cases[] = {
      {"`1", {1, 5}},  {"`5", {5, 5}},  {"`9", {9, 5}},  {"`0", {10, 5}}, {"`!", {11, 5}},
      {"`@", {12, 5}}, {"`#", {13, 5}}, {"`$", {14, 5}}, {"`%", {15, 5}}, {"`~", {0, 5}},
      {"`^", {7, 0}},  {"`&", {7, 0}},  {"`)", {7, 0}},  {"`(", {7, 2}},  {"`*", {7, 4}},
      {"`_", {7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    WriterKit w;
    // Starting from background 5 separates the codes that touch only the foreground from those
    // that set a background: `1 has to give {1, 5}, while `( has to give {7, 2}.
    w.tk.output.SetBackground(5);
    w.tk.output.MoveCursor(1, 1);
    w.writer.Write(std::string(c.code) + "X");
    EXPECT_EQ(kiv::test::ColourAt(w.tk.Screen(), 1, 1), c.colour);
    EXPECT_EQ(w.tk.Caller().ColourAt(1, 1), c.colour);
    EXPECT_EQ(w.tk.Caller().RowTrimmed(1), "X") << "the code itself is not written";
    // Write puts the background back to 0 when the text ends, even after `_ has set it to 7. Both
    // the output's own record and the local screen's pen are checked, since they could drift
    // apart.
    EXPECT_EQ(w.tk.output.CurrentBackground(), 0);
    EXPECT_EQ(kiv::test::PenColour(w.tk.Screen()).bg, 0);
  }
}

// The opponent's knife flies with ESC's picture at its head: the caller's
// terminal sees a printable arrowhead and the colours after it, never the
// ESC that would eat them; the sysop's screen keeps the PC's picture.
TEST(BarWriter, TheKnifesArrowheadsReachTheCallerAsPictures) {
  WriterKit w;
  w.tk.output.MoveCursor(30, 12);
  // Without its four colour codes the text is 9 cells: the arrowhead byte, two dashes, three
  // blanks, two dashes and the other arrowhead. From column 30 they fill 30 to 38, which is why
  // the cursor must stand at 39 afterwards.
  w.writer.Write("`@\x1b`#--   `$--`@\x1a");
  const std::string colours = "RMM...YYR";
  EXPECT_TRUE(ShowsPinned(Pin(12, 30, "<--   -->", colours), w.tk.Caller()));
  EXPECT_TRUE(ShowsPinned(Pin(12, 30, "←--   --→", colours), w.tk.Screen()));
  EXPECT_EQ(w.tk.Caller().CursorCol(), 39) << "nothing the terminal acted on";
}

TEST(BarWriter, ForegroundCodesLeaveTheBackgroundUntilTheTextEnds) {
  WriterKit w;
  w.tk.output.MoveCursor(1, 1);
  // `( sets background 2 and `$ foreground 14, so A is {14, 2}. `* and `^ then change just the
  // background, to 4 and 0, and B and C keep the 14.
  w.writer.Write("`(`$A`*B`^C");
  EXPECT_EQ(w.tk.Caller().ColourAt(1, 1), (PcColour{14, 2}));
  EXPECT_EQ(w.tk.Caller().ColourAt(2, 1), (PcColour{14, 4}));
  EXPECT_EQ(w.tk.Caller().ColourAt(3, 1), (PcColour{14, 0}));
  EXPECT_EQ(kiv::test::ColourAt(w.tk.Screen(), 2, 1), (PcColour{14, 4}));
  EXPECT_EQ(w.tk.Caller().RowTrimmed(1), "ABC");
}

TEST(BarWriter, TextWithoutCodesIsWrittenWholeFirstCharacterIncluded) {
  struct Case {
    const char* text;
    bool line;
  } cases[] = {{"1 more round?", false}, {"1 more round?", true}, {"1", false}, {"Z", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriterKit w;
    w.tk.output.MoveCursor(1, 1);
    if (c.line) {
      w.writer.WriteLine(c.text);
      // Shows where the line before left the cursor: after WriteLine this lands on row 2, whereas
      // after a plain Write row 2 stays empty.
      w.writer.Write("next");
    } else {
      w.writer.Write(c.text);
    }
    EXPECT_EQ(kiv::test::RowTrimmed(w.tk.Screen(), 1), c.text);
    EXPECT_EQ(w.tk.Caller().RowTrimmed(1), c.text);
    EXPECT_EQ(w.tk.Caller().RowTrimmed(2), c.line ? "next" : "");
  }
}

TEST(BarWriter, ShowMessagePagesWithACentredMarkerAndOneKeyWait) {
  WriterKit w;
  std::string seenWhileWaiting;
  int waits = 0;
  // The tick runs only while the writer waits for a key: it notes what the
  // line shows then, and the caller answers with one key.
  w.writer.SetTick([&] {
    ++waits;
    seenWhileWaiting = w.CallerMessageLine();
    // Queued from inside the tick, so the key cannot be there before the wait has begun, and the
    // wait has something to end it.
    w.tk.line.Queue("x");
  });
  // The bar splits the text into two pages. The first gets the marker and the wait; the second is
  // the last, so it replaces the first and stays without either. Its 5 letters leave (47 - 5) / 2
  // = 21 blanks on both sides.
  w.writer.ShowMessage("`%Alpha|`9Bravo");
  // "Alpha" and "  [MORE]" are 13 visible characters: 17 blanks each side.
  EXPECT_EQ(seenWhileWaiting, Blanks(17) + "Alpha  [MORE]" + Blanks(17));
  EXPECT_EQ(waits, 1);
  EXPECT_TRUE(w.tk.line.incoming.empty()) << "the wait took its key";
  EXPECT_EQ(w.CallerMessageLine(), Blanks(21) + "Bravo" + Blanks(21));
  EXPECT_EQ(w.MessageLine(), w.CallerMessageLine());
  EXPECT_EQ(w.tk.Caller().ColourAt(15 + 21, 22).fg, 9);
  EXPECT_EQ(kiv::test::ColourAt(w.tk.Screen(), 15 + 21, 22).fg, 9);
}

TEST(BarWriter, ThePageMarkerHasItsOwnColours) {
  WriterKit w;
  int waits = 0;
  w.writer.SetTick([&] {
    // The colours are read inside the tick because the marker stands on the line only during the
    // wait; the key ends the wait and the line is wiped.
    ++waits;
    // "Alpha" from column 32, "[" at 39, "MORE" from 40, "]" at 44.
    EXPECT_EQ(w.tk.Caller().ColourAt(32, 22).fg, 15);
    EXPECT_EQ(w.tk.Caller().ColourAt(39, 22).fg, 11);
    EXPECT_EQ(w.tk.Caller().ColourAt(40, 22).fg, 9);
    EXPECT_EQ(w.tk.Caller().ColourAt(44, 22).fg, 11);
    EXPECT_EQ(w.tk.Caller().RowText(22).substr(38, 6), "[MORE]");
    w.tk.line.Queue("x");
  });
  w.writer.ShowMessage("`%Alpha|");
  EXPECT_EQ(waits, 1);
}

TEST(BarWriter, AMessageEndingInABarWipesTheLineAfterItsLastMarker) {
  // The second tail leaves a last page that holds a colour code but no visible character. It has
  // to wipe the line just as a missing page does, without a second marker.
  for (const char* tail : {"", "`9"}) {
    SCOPED_TRACE(tail);
    WriterKit w;
    std::string seen;
    w.writer.SetTick([&] {
      seen = w.CallerMessageLine();
      w.tk.line.Queue(" ");
    });
    w.writer.ShowMessage(std::string("`9He disappears...|") + tail);
    // 24 visible characters: 11 blanks each side, the 47th column untouched.
    EXPECT_EQ(seen, Blanks(11) + "He disappears...  [MORE]" + Blanks(12));
    EXPECT_EQ(w.CallerMessageLine(), Blanks(47));
    EXPECT_EQ(w.MessageLine(), Blanks(47));
  }
}

TEST(BarWriter, AOnePageMessageDoesNotWaitAndClearsTheWholeLineOfTheOneBefore) {
  WriterKit w;
  int waits = 0;
  // This tick counts but queues no key, so a count of 0 afterwards shows that neither message went
  // into a wait.
  w.writer.SetTick([&] { ++waits; });
  // The frame on either side of the line, columns 14 and 62.
  for (int col : {14, 62}) {
    w.tk.output.MoveCursor(col, 22);
    w.writer.Write("`1#");
  }
  // Fills columns 15 to 61 completely, so a cell that the next message fails to clear would still
  // show a letter.
  w.writer.ShowMessage("`$abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTU");  // 47 wide
  w.writer.ShowMessage("`%Hi");
  EXPECT_EQ(waits, 0);
  // 45 columns of filler around "Hi": 22 before it, 23 after, none on the frame.
  const std::string line =
      Pin(22, 14, "#" + Blanks(22) + "Hi" + Blanks(23) + "#", "b" + std::string(22, '.') + "WW" + std::string(23, '.') + "b");
  EXPECT_TRUE(ShowsPinned(line, w.tk.Screen()));
  EXPECT_TRUE(ShowsPinned(line, w.tk.Caller()));
}

TEST(BarWriter, GameLinesAreCentredInTheirOwnPlaces) {
  WriterKit w;
  // The expected rows are counted from column 1, so the 12 columns left of column 13, or the 13
  // left of column 14, are added to the centring blanks.
  w.writer.ShowUpper("Up");
  w.writer.ShowLower("Down");
  // 54 columns: (54 - 2) / 2 = 26 blanks from column 13, (54 - 4) / 2 = 25 from 14.
  EXPECT_EQ(w.tk.Caller().RowTrimmed(14), Blanks(12 + 26) + "Up");
  EXPECT_EQ(w.tk.Caller().RowTrimmed(18), Blanks(13 + 25) + "Down");
  EXPECT_EQ(kiv::test::RowTrimmed(w.tk.Screen(), 18), Blanks(13 + 25) + "Down");
}

TEST(BarWriter, KeypadDigitsBecomeDirectionsAtEveryPrompt) {
  struct Case {
    std::string bytes;  // from the caller
    // The first value is expected from both ReadKey and WaitForKey, the second from
    // WaitForUpperKey. They differ for "y" alone, as directions and control codes have no upper
    // case.
    uint8_t key, upper;
  } cases[] = {
      {"8", dir::kUp, dir::kUp},     {"4", dir::kLeft, dir::kLeft}, {"6", dir::kRight, dir::kRight},
      {"2", dir::kDown, dir::kDown}, {"5", '5', '5'},               {"y", 'y', 'Y'},
      {"\x1B[A", 5, 5},              {"\x1B[B", 24, 24},            {"\x1B[C", 4, 4},
      {"\x1B[D", 19, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    WriterKit w;
    w.tk.line.Queue(c.bytes);
    EXPECT_EQ(w.writer.ReadKey(), c.key);
    // Queued anew for every call, since a call takes the whole sequence, even the three bytes of
    // an arrow.
    w.tk.line.Queue(c.bytes);
    EXPECT_EQ(w.writer.WaitForKey(), c.key);
    w.tk.line.Queue(c.bytes);
    EXPECT_EQ(w.writer.WaitForUpperKey(), c.upper);
  }
}

TEST(BarWriter, TheLocalKeyboardsArrowsAreNoDirections) {
  WriterKit w;
  // Up, down, right and left give the control codes 5, 24, 4 and 19, the same as the caller's
  // arrow sequences. Just the typed digit 8 turns into a direction.
  for (uint8_t scan : {72, 80, 77, 75}) w.tk.tp.keyboard.PushExtended(scan);
  w.tk.tp.keyboard.Push('8');
  EXPECT_EQ(w.writer.ReadKey(), 5);
  EXPECT_EQ(w.writer.ReadKey(), 24);
  EXPECT_EQ(w.writer.ReadKey(), 4);
  EXPECT_EQ(w.writer.ReadKey(), 19);
  EXPECT_EQ(w.writer.WaitForUpperKey(), dir::kUp);
}

TEST(BarWriter, WaitForKeyTicksTheClockUntilAKeyArrives) {
  WriterKit w;
  int ticks = 0;
  w.writer.SetTick([&] {
    // The key comes on the fifth tick, and the count must still be 5 at the end: no tick follows
    // once a key is there.
    if (++ticks == 5) w.tk.line.Queue("q");
  });
  EXPECT_EQ(w.writer.WaitForUpperKey(), 'Q');
  EXPECT_EQ(ticks, 5);
}

TEST(BarWriter, NumbersWithSeparators) {
  struct Case {
    // INT32_MIN is in the list because its magnitude, 2147483648, does not fit an int32_t, so a
    // sign change in that type would overflow. -100000 checks that a group of three digits right
    // after the minus sign gets no comma.
    int32_t n;
    const char* commas;
    const char* plain;
  } cases[] = {
      {100, "100", "100"},
      {1000, "1,000", "1000"},
      {-100000, "-100,000", "-100000"},
      {0, "0", "0"},
      {999, "999", "999"},
      {-1234, "-1,234", "-1234"},
      {1234567, "1,234,567", "1234567"},
      {INT32_MIN, "-2,147,483,648", "-2147483648"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BarWriter::NumberWithCommas(c.n), c.commas);
    EXPECT_EQ(BarWriter::Number(c.n), c.plain);
  }
}
