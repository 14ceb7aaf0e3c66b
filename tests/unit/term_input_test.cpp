#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <string>
#include <vector>

#include "platform/ExitChain.h"
#include "platform/Signals.h"
#include "support/ScreenHelpers.h"
#include "support/TermKit.h"
#include "term/HotKeys.h"
#include "term/Input.h"
#include "term/StatusLine.h"

namespace kiv::term {
namespace {

using platform::ProgramEnd;
using platform::TimeOfDay;
using test::RowTrimmed;

// The terminal kit with the sysop's hot keys in place.
struct InputKit : test::TermKit {
  InputKit() {
    hotKeys.SetUpHotKeys();
  }
};

// Runs f and returns the exit code it ended the program with, or -1.
template <class F>
int EndCode(F f) {
  try {
    f();
  } catch (const ProgramEnd& e) {
    return e.code;
  }
  return -1;
}

bool ScreenHas(const platform::TextScreen& s, const std::string& text) {
  for (int r = 1; r <= 25; ++r)
    if (test::RowText(s, r).find(text) != std::string::npos) return true;
  return false;
}

bool CallerHas(test::CallerScreen& s, const std::string& text) {
  for (int r = 1; r <= 25; ++r)
    if (s.RowText(r).find(text) != std::string::npos) return true;
  return false;
}

struct CallerBytesCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;  // what ReadChar hands out, in order
};

void PrintTo(const CallerBytesCase& c, std::ostream* os) { *os << c.name; }

class CallerBytes : public ::testing::TestWithParam<CallerBytesCase> {};

TEST_P(CallerBytes, DecodeToKeys) {
  InputKit k;
  k.line.Queue(GetParam().bytes);
  std::vector<int> got;
  for (size_t i = 0; i < GetParam().keys.size(); ++i) got.push_back(k.input.ReadChar());
  EXPECT_EQ(got, GetParam().keys);
  EXPECT_TRUE(k.line.incoming.empty()) << "bytes left over";
  EXPECT_FALSE(k.input.KeyWaiting());
  EXPECT_TRUE(k.input.LastKeyRemote());
}

INSTANTIATE_TEST_SUITE_P(
    Input, CallerBytes,
    ::testing::Values(
        CallerBytesCase{"CursorUp", "\x1b[A", {5}},
        CallerBytesCase{"CursorUpWithCount", "\x1b[1A", {5}},
        CallerBytesCase{"AllFourCursorKeys", "\x1b[B\x1b[C\x1b[D", {24, 4, 19}},
        CallerBytesCase{"UnknownSequenceSwallowed", "\x1b[Zq", {'q'}},
        CallerBytesCase{"EscapeThenLetter", "\x1bq", {27, 'q'}},
        CallerBytesCase{"LoneEscape", "\x1b", {27}},
        CallerBytesCase{"TabAndLineFeed", "\t\n", {'.', 13}},
        CallerBytesCase{"HighCodePage", "\xe9\x8a", {'.', '.'}},
        // Code-page characters that share a value with the kit's own key
        // codes: a caller's 0x84 is not the bar's step down, nor 0x86 Home.
        CallerBytesCase{"KeyCodesAsBytes", "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b",
                        {'.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.'}},
        CallerBytesCase{"CtrlNNeverReturned", "\x0e" "a\x1b\x0e" "b", {'a', 27, 'b'}},
        CallerBytesCase{"NulIgnored", std::string("\0x", 2), {'x'}}),
    [](const auto& info) { return std::string(info.param.name); });

// The caller's bytes reach the line at given times on the manual clock, as
// a terminal's cursor key may arrive in two writes.
class TimedLine final : public CallerLine {
 public:
  explicit TimedLine(platform::ManualClock& clock) : clock_(clock) {}
  void At(int64_t ms, std::string_view bytes) {
    for (char c : bytes) due_.push_back({ms, static_cast<uint8_t>(c)});
  }
  void Send(uint8_t) override {}
  bool DataWaiting() override { return !due_.empty() && due_.front().first <= clock_.TotalWaitedMs(); }
  uint8_t Receive() override {
    if (!DataWaiting()) return 0;
    const uint8_t b = due_.front().second;
    due_.pop_front();
    return b;
  }
  bool Carrier() override { return true; }
  bool Empty() const { return due_.empty(); }

 private:
  platform::ManualClock& clock_;
  std::deque<std::pair<int64_t, uint8_t>> due_;
};

// Only an Escape waits for what may follow it, and only until the next byte
// or 20 ms; every other key is handed on at once.
TEST(Input, TheKeyPauseFollowsOnlyAnEscapeAndEndsWithTheNextByte) {
  struct Piece {
    int64_t ms;
    std::string bytes;
  };
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    std::vector<int> keys;
    int64_t waitedMs;  // on the clock by the time the keys are read; -1: not looked at
  } cases[] = {
      {"a cursor key split 5 ms apart", {{0, "\x1b"}, {5, "[A"}}, {key::kUp}, 5},
      // Inside a sequence the rest is waited for like any key: the manual
      // clock passes that wait at once, to the next whole second.
      {"its count split from its letter", {{0, "\x1b[1"}, {5, "A"}}, {key::kUp}, -1},
      {"a plain key", {{0, "x"}}, {'x'}, 0},
      {"a pasted line", {{0, "yes please"}}, {'y', 'e', 's', ' ', 'p', 'l', 'e', 'a', 's', 'e'}, 0},
      {"an Escape alone", {{0, "\x1b"}}, {key::kEscape}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputKit k;
    TimedLine line(k.tp.clock);
    for (const Piece& p : c.pieces) line.At(p.ms, p.bytes);
    k.output.SetLine(&line);
    std::vector<int> got;
    for (size_t i = 0; i < c.keys.size(); ++i) got.push_back(k.input.ReadChar());
    EXPECT_EQ(got, c.keys);
    EXPECT_TRUE(line.Empty()) << "bytes left over";
    if (c.waitedMs >= 0) {
      EXPECT_EQ(k.tp.clock.TotalWaitedMs(), c.waitedMs);
    }
  }
}

// The rest of a sequence that comes after the pause is the caller's typing.
TEST(Input, ASequenceCompletedAfterThePauseIsAnEscapeAndTwoKeys) {
  InputKit k;
  TimedLine line(k.tp.clock);
  line.At(0, "\x1b");
  line.At(30, "[A");
  k.output.SetLine(&line);
  EXPECT_EQ(k.input.ReadChar(), key::kEscape);
  EXPECT_EQ(k.tp.clock.TotalWaitedMs(), 20);
  EXPECT_EQ(k.input.ReadChar(), '[');
  EXPECT_EQ(k.input.ReadChar(), 'A');
}

TEST(Input, KeyFilterOnWaitKey) {
  struct Case {
    int in, out;
  } cases[] = {{1, '.'},  {3, '.'},  {4, 4},     {5, 5},     {6, '.'},   {7, '.'},   {8, 8},
               {9, '.'},  {12, '.'}, {13, 13},   {14, 14},   {15, '.'},  {18, '.'},  {19, 19},
               {20, 20},  {21, '.'}, {23, '.'},  {24, 24},   {25, '.'},  {26, '.'},  {27, 27},
               {32, 32},  {126, 126}, {127, 127}, {128, '.'}, {129, '.'}, {132, '.'}, {134, '.'},
               {138, '.'}, {139, '.'}, {255, '.'}};
  InputKit k;
  for (const Case& c : cases) {
    k.line.Queue(std::string(1, static_cast<char>(c.in)));
    EXPECT_EQ(k.input.WaitKey(), c.out) << "code " << c.in;
  }
}

TEST(Input, LocalExtendedKeys) {
  struct Case {
    uint8_t scan;
    int key;
  } cases[] = {{72, 5},    {80, 24},   {77, 4},    {75, 19},   {82, 20},
               {71, 134},  {73, 135},  {83, 136},  {79, 137},  {81, 138},
               {16, '.'},  // ALT-Q has no hot key
               {32, ' '},  // ALT-D neither
               {19, 19},   // ALT-R is the left cursor key's code
               {59, ';'}}; // F1: not a letter, passes the filter
  InputKit k;
  for (const Case& c : cases) {
    k.tp.keyboard.PushExtended(c.scan);
    EXPECT_EQ(k.input.WaitKey(), c.key) << "scan " << int(c.scan);
    EXPECT_FALSE(k.input.LastKeyRemote());
  }
}

// A sysop on a UTF-8 terminal types "é" as code 130, the value of the bar's
// step right: typed, it is a character, and only the extended keys are keys.
TEST(Input, LocalCodePageCharactersAreNotTheKitsKeyCodes) {
  InputKit k;
  for (int code = 128; code <= 138; ++code) {
    k.tp.keyboard.Push(static_cast<uint8_t>(code));
    EXPECT_EQ(k.input.WaitKey(), '.') << "code " << code;
  }
  k.tp.keyboard.PushExtended(77);
  EXPECT_EQ(k.input.WaitKey(), 4);
}

// The escape pause waits for the rest of a cursor key only: keys typed ahead
// (a flood from the line) are not held up 20 ms each, and an Escape whose
// sequence is already there needs no pause either.
TEST(Input, OnlyALoneEscapeWaitsForTheRestOfItsSequence) {
  InputKit k;
  k.line.Queue(std::string(500, 'x') + "\x1b[A");
  for (int i = 0; i < 500; ++i) ASSERT_EQ(k.input.ReadChar(), 'x');
  EXPECT_EQ(k.input.ReadChar(), 5);
  EXPECT_EQ(k.tp.clock.TotalWaitedMs(), 0);
  k.line.Queue("\x1b");
  EXPECT_EQ(k.input.ReadChar(), 27);
  EXPECT_EQ(k.tp.clock.TotalWaitedMs(), 20);
}

// Bytes that are no key (NUL, Ctrl-N) do not make the next key wait for the
// idle pass's second: after a flood, a caller's keys are worked off at once.
TEST(Input, BytesThatAreNoKeyDoNotHoldUpTheNextKey) {
  InputKit k;
  k.line.Queue(std::string("\0\x0e\0", 3) + "x\x0e" + "y");
  EXPECT_EQ(k.input.ReadChar(), 'x');
  EXPECT_EQ(k.input.ReadChar(), 'y');
  EXPECT_EQ(k.tp.clock.TotalWaitedMs(), 0);
}

TEST(Input, LocalKeyGoesFirstAndTheCallersKeyIsKept) {
  InputKit k;
  k.line.Queue("a");
  k.tp.keyboard.Push('b');
  EXPECT_EQ(k.input.WaitKey(), 'b');
  EXPECT_FALSE(k.input.LastKeyRemote());
  EXPECT_EQ(k.input.WaitKey(), 'a');
  EXPECT_TRUE(k.input.LastKeyRemote());
}

TEST(Input, ChooseKey) {
  struct Case {
    std::string keys;
    int chosen;
  } cases[] = {{"y", 'Y'}, {"Y", 'Y'}, {"\r", 'Y'}, {"xq1 n", 'N'}, {"\x1b[Ay", 'Y'}};
  for (const Case& c : cases) {
    InputKit k;
    k.line.Queue(c.keys);
    EXPECT_EQ(k.input.ChooseKey("yN"), c.chosen) << c.keys;
    EXPECT_TRUE(k.line.incoming.empty());
    EXPECT_EQ(k.line.sent, "") << "nothing is echoed";
  }
}

TEST(Input, LocalChooseKeyReadsTheKeyboardAlone) {
  InputKit k;
  k.line.Queue("y");
  k.tp.keyboard.PushExtended(72);
  k.tp.keyboard.PushText("qn");
  EXPECT_EQ(k.input.LocalChooseKey("yN"), 'N');
  EXPECT_EQ(k.line.incoming.size(), 1u);
  k.tp.keyboard.Push('\r');
  EXPECT_EQ(k.input.LocalChooseKey("yN"), 'Y');
}

TEST(Input, ReadCharStartsANewScreenful) {
  InputKit k;
  k.output.SetLineCount(17);
  k.line.Queue("z");
  k.input.ReadChar();
  EXPECT_EQ(k.output.LineCount(), 1);
}

TEST(Input, LocalModeNeverTouchesTheLine) {
  InputKit k;
  k.output.SetLocalMode(true);
  k.line.carrier = false;
  k.line.Queue("r");
  EXPECT_FALSE(k.input.KeyWaiting());
  k.tp.keyboard.Push('l');
  EXPECT_TRUE(k.input.KeyWaiting());
  EXPECT_EQ(k.input.ReadChar(), 'l');
  EXPECT_EQ(k.line.incoming.size(), 1u);
}

TEST(Input, IdleCallerIsDroppedAtTheThirdMinuteChange) {
  for (TimeOfDay entered : {TimeOfDay{12, 0, 59, 0}, TimeOfDay{12, 0, 0, 0}}) {
    InputKit k;
    k.tp.clock.Set(entered);
    EXPECT_EQ(EndCode([&] { k.input.WaitKey(); }), 0);
    EXPECT_EQ(k.tp.clock.Now(), (TimeOfDay{12, 3, 0, 0}));
    for (const char* line : {"  Ack!  Apperently you didn't find this very exciting, because",
                             "  you have obviously fallen asleep.  Please come back sometime when",
                             "  you feel like actually doing something."}) {
      EXPECT_TRUE(ScreenHas(k.Screen(), line)) << line;
      EXPECT_TRUE(CallerHas(k.Caller(), line)) << line;
    }
    EXPECT_EQ(k.output.CurrentForeground(), 11);
  }
}

TEST(Input, AKeyJustBeforeTheDropIsTaken) {
  InputKit k;
  k.tp.clock.Set({12, 2, 59, 99});
  // Three minute changes are needed from the moment of waiting: one has not
  // happened yet when the key arrives.
  k.line.Queue("k");
  EXPECT_EQ(k.input.WaitKey(), 'k');
}

TEST(Input, ScreenPauseDoesNotHoldUpTheIdleDrop) {
  InputKit k;
  k.output.SetScreenPause(true);
  k.output.SetLineCount(22);  // a line editor on row 22 waits with WaitKey
  EXPECT_EQ(EndCode([&] { k.input.WaitKey(); }), 0);
  EXPECT_FALSE(ScreenHas(k.Screen(), "MORE"));
}

TEST(Input, LostCarrierEndsTheVisitWithALocalMessage) {
  InputKit k;
  k.line.carrier = false;
  EXPECT_EQ(EndCode([&] { k.input.WaitKey(); }), 0);
  EXPECT_TRUE(ScreenHas(k.Screen(), "Carrier Dropped, returning to BBS."));
  EXPECT_EQ(k.line.sent, "") << "the caller is gone: nothing is sent";

  InputKit k2;
  k2.line.Queue("x");
  k2.line.carrier = false;
  EXPECT_EQ(EndCode([&] { k2.input.KeyWaiting(); }), 0);
  EXPECT_TRUE(ScreenHas(k2.Screen(), "Carrier Dropped, returning to BBS."));
}

// Each signal ends the key wait with 0, in local play too: a hang-up as a
// lost carrier, a stop with its own line on the sysop's screen.
TEST(Input, SignalsEndTheKeyWaitEvenInLocalPlay) {
  struct Case {
    int sig;
    const char* line;
  } cases[] = {
      {SIGHUP, "Carrier Dropped, returning to BBS."},  {SIGPIPE, "Carrier Dropped, returning to BBS."},
      {SIGTERM, "Stopped by the system, returning to BBS."}, {SIGINT, "Stopped by the system, returning to BBS."},
      {SIGQUIT, "Stopped by the system, returning to BBS."}, {SIGUSR1, "Stopped by the system, returning to BBS."},
      {SIGUSR2, "Stopped by the system, returning to BBS."},
  };
  platform::HangupWatch::Install(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sig);
    InputKit k;
    k.output.SetLocalMode(true);
    std::raise(c.sig);
    EXPECT_EQ(EndCode([&] { k.input.WaitKey(); }), 0);
    platform::HangupWatch::ResetForTests();
    EXPECT_TRUE(ScreenHas(k.Screen(), c.line));
  }
}

TEST(Input, IdleWaitSleepsInsteadOfSpinning) {
  InputKit k;
  k.tp.clock.Set({12, 0, 59, 0});
  EndCode([&] { k.input.WaitKey(); });
  // From 12:00:59 to 12:03:00 is 121 s; every idle pass gave it up in 10 ms
  // steps, so the whole wait was spent in WaitForInput.
  EXPECT_EQ(k.tp.clock.TotalWaitedMs(), 121000);
}

TEST(Input, ElapsedAndMinutesLeft) {
  struct Case {
    TimeOfDay now, start;
    int h, m, s;
  } cases[] = {{{12, 0, 0, 0}, {12, 0, 0, 0}, 0, 0, 0},
               {{13, 5, 10, 0}, {12, 30, 20, 0}, 0, 34, 50},
               {{0, 5, 0, 0}, {23, 50, 0, 0}, 0, 15, 0},  // past midnight
               {{12, 10, 0, 0}, {12, 20, 0, 0}, 0, 0, 0}};  // clock set back
  for (const Case& c : cases) {
    const ElapsedTime e = Elapsed(c.now, c.start);
    EXPECT_EQ(e.hours * 3600 + e.minutes * 60 + e.seconds, c.h * 3600 + c.m * 60 + c.s);
    EXPECT_EQ(e.minutes, c.m);
  }
  InputKit k;
  k.input.SetTimeLimit(30);
  k.input.SetStartTime({23, 50, 0, 0});
  k.tp.clock.Set({0, 5, 59, 0});
  EXPECT_EQ(k.input.MinutesLeft(), 15);
}

}  // namespace
}  // namespace kiv::term
