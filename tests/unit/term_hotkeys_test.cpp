#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ExitChain.h"
#include "support/ScreenHelpers.h"
#include "support/TermKit.h"
#include "term/HotKeys.h"
#include "term/Input.h"

namespace kiv::term {
namespace {

using platform::ProgramEnd;
using platform::TextScreen;
using test::ColourAt;
using test::PcColour;
using test::RowTrimmed;

constexpr uint8_t kAltC = 46, kAltH = 35, kAltI = 23, kAltT = 20, kUpScan = 72;

struct HotKit : test::TermKit {
  HotKit() {
    hotKeys.SetUpHotKeys();
    tp.keyboard.SetPump([this] { Pump(); });
  }
  ~HotKit() { tp.keyboard.SetPump(nullptr); }

  // The sysop at the keyboard: whenever both the line and the keyboard have
  // run dry, the next scripted step runs (it may look at the screen and type).
  void Pump() {
    if (inPump_ || !line.incoming.empty() || tp.keyboard.Pending() != 0 || next_ >= steps.size()) return;
    inPump_ = true;
    steps[next_++]();
    inPump_ = false;
  }
  std::vector<std::function<void()>> steps;


 private:
  size_t next_ = 0;
  bool inPump_ = false;
};

TEST(HotKeys, KeyLetterTable) {
  struct Case {
    uint8_t code;
    char letter;
  } cases[] = {{16, 'Q'}, {25, 'P'}, {30, 'A'}, {38, 'L'}, {44, 'Z'}, {48, 'B'},
               {49, 'M'}, {50, 'N'}, {15, 0},   {26, 0},   {29, 0},   {39, 0},
               {43, 0},   {51, 0},   {0, 0},    {255, 0}};
  for (const Case& c : cases) EXPECT_EQ(HotKeys::LetterOf(c.code), c.letter) << int(c.code);
}

TEST(HotKeys, OnlyTheFourKitKeysAreTaken) {
  HotKit k;
  std::string filled;
  for (char l = 'A'; l <= 'Z'; ++l)
    if (k.hotKeys.SlotOf(l).handler) filled += l;
  EXPECT_EQ(filled, "CHIT");
  EXPECT_EQ(k.hotKeys.SlotOf('I').description, "System Info");
  EXPECT_EQ(k.hotKeys.SlotOf('C').description, "Forced Chat");
  EXPECT_EQ(k.hotKeys.SlotOf('H').description, "Help");
  EXPECT_EQ(k.hotKeys.SlotOf('T').description, "Twit");
  EXPECT_FALSE(k.hotKeys.DispatchHotKey(16));  // ALT-Q
  EXPECT_FALSE(k.hotKeys.DispatchHotKey(27));
  EXPECT_FALSE(k.hotKeys.DispatchHotKey(120));
}

TEST(HotKeys, TwitEndsTheVisit) {
  HotKit k;
  k.tp.keyboard.PushExtended(kAltT);
  k.line.Queue("x");
  try {
    k.input.WaitKey();
    FAIL() << "ALT-T did not end the visit";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.code, 0);
  }
}

TEST(HotKeys, SystemInfoCallsItsHookAndIsAlwaysConsumed) {
  HotKit k;
  k.tp.keyboard.PushExtended(kAltI);
  k.tp.keyboard.Push('x');
  EXPECT_EQ(k.input.WaitKey(), 'x') << "without a hook ALT-I still disappears";

  int shown = 0;
  k.hotKeys.SetNodeInfoHook([&] { ++shown; });
  k.tp.keyboard.PushExtended(kAltI);
  k.tp.keyboard.Push('y');
  EXPECT_EQ(k.input.WaitKey(), 'y');
  EXPECT_EQ(shown, 1);
}

TEST(HotKeys, HelpBoxIsLocalAndLeavesTheScreenAsItWas) {
  HotKit k;
  k.output.WriteCodedLine("`2the caller's view");
  k.Screen().GotoXY(7, 9);
  const TextScreen::Bytes before = k.Screen().SaveBytes();
  const std::string sentBefore = k.line.sent;
  TextScreen seen;
  k.steps = {[&] {
               seen = k.Screen();
               k.tp.keyboard.PushExtended(kUpScan);  // any key, even a two-code one
             },
             [&] { k.tp.keyboard.Push('z'); }};
  k.tp.keyboard.PushExtended(kAltH);
  EXPECT_EQ(k.input.WaitKey(), 'z');

  EXPECT_EQ(RowTrimmed(seen, 3), "\xDA" + std::string(30, '\xC4') + "\xBF");
  EXPECT_EQ(RowTrimmed(seen, 4), "\xB3 QORV 2 Hot-Key Help          \xB3");
  EXPECT_EQ(RowTrimmed(seen, 5), "\xC0" + std::string(30, '\xC4') + "\xD9");
  EXPECT_EQ(ColourAt(seen, 1, 4).fg, 14);
  EXPECT_EQ(RowTrimmed(seen, 7), "ALT-C:  Forced Chat");
  EXPECT_EQ(RowTrimmed(seen, 8), "ALT-H:  Help");
  EXPECT_EQ(RowTrimmed(seen, 9), "ALT-I:  System Info");
  EXPECT_EQ(RowTrimmed(seen, 10), "ALT-T:  Twit");
  EXPECT_EQ(ColourAt(seen, 1, 7).fg, 11);
  EXPECT_EQ(ColourAt(seen, 9, 7).fg, 7);
  EXPECT_EQ(RowTrimmed(seen, 20), "- Any key to continue -");
  EXPECT_EQ(ColourAt(seen, 1, 20).fg, 10);

  EXPECT_EQ(k.Screen().SaveBytes(), before);
  EXPECT_EQ(k.Screen().CursorCol(), 7);
  EXPECT_EQ(k.Screen().CursorRow(), 9);
  EXPECT_EQ(k.line.sent, sentBefore) << "the caller sees nothing of the help";
}

// Chat: the local screen is cleared, the caller's is not; both start on
// row 1 here, so rows can be compared directly.
// The screen above the status line, which the chat gives back as it found
// it; the status line itself is redrawn after every chat.
std::string AboveStatus(const TextScreen& s) {
  const TextScreen::Bytes b = s.SaveBytes();
  return std::string(b.begin(), b.begin() + (TextScreen::kRows - 1) * TextScreen::kCols * 2);
}

struct ChatKit : HotKit {
  // Runs a chat the caller types `callerText` into; `more` adds steps that
  // run before the sysop ends the chat. Returns the local screen as it was
  // at the end of the typing.
  TextScreen Chat(const std::string& callerText, std::vector<std::function<void()>> more = {},
                  const std::string& sysopFirst = "") {
    TextScreen seen;
    line.Queue(callerText);
    steps = std::move(more);
    steps.push_back([&] {
      seen = Screen();
      tp.keyboard.Push(27);
    });
    steps.push_back([&] { tp.keyboard.Push('k'); });  // the pause after the chat
    steps.push_back([&] { tp.keyboard.Push('z'); });  // the key the bar waited for
    tp.keyboard.PushExtended(kAltC);
    tp.keyboard.PushText(sysopFirst);
    EXPECT_EQ(input.WaitKey(), 'z');
    return seen;
  }
};

TEST(Chat, OpensAndClosesWithItsLinesAndRestoresTheLocalScreen) {
  ChatKit k;
  k.output.WriteRawLine("before");
  const std::string before = AboveStatus(k.Screen());
  const TextScreen seen = k.Chat("hi");
  EXPECT_EQ(RowTrimmed(seen, 2), "  You Are In The Presence Of A Higher Being.  (Esc to exit chat)");
  EXPECT_EQ(RowTrimmed(seen, 4), "  hi");
  EXPECT_EQ(AboveStatus(k.Screen()), before);
  EXPECT_NE(RowTrimmed(k.Screen(), 25), "") << "the status line is drawn again";
  EXPECT_TRUE(k.input.ChatHappened());
  auto& caller = k.Caller();
  EXPECT_EQ(caller.RowTrimmed(1), "before");
  EXPECT_EQ(caller.RowTrimmed(3), "  You Are In The Presence Of A Higher Being.  (Esc to exit chat)");
  EXPECT_EQ(caller.RowTrimmed(5), "  hi");
  EXPECT_EQ(caller.RowTrimmed(6), "  The Light Leaves You As Quickly As It Came.");
  EXPECT_EQ(k.output.CurrentForeground(), k.output.DefaultForeground());
}

TEST(Chat, HelpOpenedInsideTheChatGivesBackTheChatThenTheBar) {
  ChatKit k;
  k.output.WriteRawLine("before");
  const std::string before = AboveStatus(k.Screen());
  const TextScreen seen = k.Chat("hi", {[&] { k.tp.keyboard.PushExtended(kAltH); },
                                        [&] { k.tp.keyboard.Push('q'); }});
  EXPECT_EQ(RowTrimmed(seen, 4), "  hi") << "the chat is back after the help";
  EXPECT_EQ(AboveStatus(k.Screen()), before) << "and the bar after the chat";
}

TEST(Chat, AWordPastColumn75MovesWholeToTheNextLine) {
  ChatKit k;
  // 60 a's fill columns 3..62; the word of b's starts at column 64.
  const std::string as(60, 'a'), bs(20, 'b');
  const TextScreen seen = k.Chat(as + " " + bs + " c");
  auto& caller = k.Caller();
  for (int row : {4}) {
    EXPECT_EQ(RowTrimmed(seen, row), "  " + as);
    EXPECT_EQ(caller.RowTrimmed(row), "  " + as);
  }
  EXPECT_EQ(RowTrimmed(seen, 5), bs + " c");
  EXPECT_EQ(caller.RowTrimmed(5), bs + " c");
}

TEST(Chat, ALineWithoutBlanksBreaksPastColumn75) {
  ChatKit k;
  // A letter written at column 75 breaks the line; a moved word that keeps
  // growing breaks the same way instead of backing up the line above.
  const std::string letters(75 + 75 + 10, 'x');
  const TextScreen seen = k.Chat("ab " + letters);
  auto& caller = k.Caller();
  EXPECT_EQ(RowTrimmed(seen, 4), "  ab");
  EXPECT_EQ(caller.RowTrimmed(4), "  ab");
  for (int row : {5, 6}) {
    EXPECT_EQ(RowTrimmed(seen, row), std::string(75, 'x'));
    EXPECT_EQ(caller.RowTrimmed(row), std::string(75, 'x'));
  }
  EXPECT_EQ(RowTrimmed(seen, 7), std::string(10, 'x'));
  EXPECT_EQ(caller.RowTrimmed(7), std::string(10, 'x'));
}

TEST(Chat, ColoursFollowTheSideFromTheFirstChange) {
  ChatKit k;
  // The sysop types first, in the caller's colour still.
  const TextScreen seen = k.Chat("ab", {[&] { k.tp.keyboard.PushText("cd"); },
                                        [&] { k.line.Queue("ef"); }},
                                 "s");
  auto& caller = k.Caller();
  EXPECT_EQ(RowTrimmed(seen, 4), "  sabcdef");
  const int expected[] = {10, 10, 10, 2, 2, 10, 10};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(ColourAt(seen, 3 + i, 4).fg, expected[i]) << "local column " << 3 + i;
    EXPECT_EQ(caller.ColourAt(3 + i, 4).fg, expected[i]) << "caller column " << 3 + i;
  }
}

TEST(Chat, EnterIndentsTheLocalSideOnly) {
  ChatKit k;
  const TextScreen seen = k.Chat("hi\rthere\bE");
  auto& caller = k.Caller();
  EXPECT_EQ(RowTrimmed(seen, 5), "  therE");
  EXPECT_EQ(caller.RowTrimmed(5), "therE");
}

// PuTTY and most Linux terminals send DEL for the backspace key.
TEST(Chat, TheCallersDelErasesLikeBackspace) {
  ChatKit k;
  const TextScreen seen = k.Chat("Zedd\x7f\x7f" "d Lorne");
  EXPECT_EQ(RowTrimmed(seen, 4), "  Zed Lorne");
  EXPECT_EQ(k.Caller().RowTrimmed(4), "  Zed Lorne");
}

}  // namespace
}  // namespace kiv::term
