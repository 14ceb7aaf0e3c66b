// The byte sequences callers' terminals send for their keys, as the key
// reader and the line editors hand them out: each sent whole, and split
// across two writes at every byte.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "door/Editors.h"
#include "platform/Keyboard.h"
#include "support/TermKit.h"
#include "term/CallerLine.h"
#include "term/Input.h"
#include "term/KeySequence.h"

namespace kiv::term {
namespace {

// A caller's line whose bytes come in two writes: the second arrives a few
// milliseconds of the test clock after the first has been read up.
class TwoWritesLine final : public CallerLine {
 public:
  TwoWritesLine(platform::ManualClock& clock, std::string first, std::string second)
      : clock_(clock), first_(first.begin(), first.end()), second_(std::move(second)) {}
  void Send(uint8_t) override {}
  bool DataWaiting() override {
    Arrive();
    return !first_.empty();
  }
  uint8_t Receive() override {
    if (!DataWaiting()) return 0;
    const uint8_t b = static_cast<uint8_t>(first_.front());
    first_.pop_front();
    if (first_.empty() && !second_.empty()) readUpAt_ = clock_.TotalWaitedMs();
    return b;
  }
  bool Carrier() override { return true; }
  bool Empty() {
    Arrive();
    return first_.empty() && second_.empty();
  }

 private:
  static constexpr int kGapMs = 5;
  void Arrive() {
    if (!first_.empty() || second_.empty()) return;
    if (readUpAt_ && clock_.TotalWaitedMs() - *readUpAt_ < kGapMs) return;
    first_.assign(second_.begin(), second_.end());
    second_.clear();
  }
  platform::ManualClock& clock_;
  std::deque<char> first_;
  std::string second_;
  std::optional<int64_t> readUpAt_;
};

struct KeysKit : test::TermKit {
  door::Editors editors{tp.Get(), output, input};
};

struct KeysCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;  // in order, as handed out
};
void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

enum class Reader { Key, Edit };

// Every split of the bytes: whole (0), then after each byte.
template <class Read>
void EachSplit(const KeysCase& c, Read read) {
  for (size_t at = 0; at < c.bytes.size(); ++at) {
    SCOPED_TRACE(at == 0 ? std::string("whole") : "split after byte " + std::to_string(at));
    KeysKit k;
    TwoWritesLine line(k.tp.clock, at == 0 ? c.bytes : c.bytes.substr(0, at), at == 0 ? "" : c.bytes.substr(at));
    k.output.SetLine(&line);
    std::vector<int> got;
    for (size_t i = 0; i < c.keys.size(); ++i) got.push_back(read(k));
    EXPECT_EQ(got, c.keys);
    EXPECT_TRUE(line.Empty()) << "bytes left over";
  }
}

class KeyReader : public ::testing::TestWithParam<KeysCase> {};

TEST_P(KeyReader, HandsOutTheKey) {
  EachSplit(GetParam(), [](KeysKit& k) { return int(k.input.ReadChar()); });
}

// The floor, the prompts and the games read with ReadChar: the cursor keys
// come as 5, 24, 4 and 19, any other whole sequence is swallowed (the "x"
// after each shows that nothing of it is left).
INSTANTIATE_TEST_SUITE_P(
    Terminals, KeyReader,
    ::testing::Values(
        KeysCase{"CsiUp", "\x1b[Ax", {5, 'x'}},
        KeysCase{"CsiDown", "\x1b[Bx", {24, 'x'}},
        KeysCase{"CsiRight", "\x1b[Cx", {4, 'x'}},
        KeysCase{"CsiLeft", "\x1b[Dx", {19, 'x'}},
        KeysCase{"CsiUpWithCount", "\x1b[1Ax", {5, 'x'}},
        KeysCase{"Ss3Up", "\x1bOAx", {5, 'x'}},
        KeysCase{"Ss3Down", "\x1bOBx", {24, 'x'}},
        KeysCase{"Ss3Right", "\x1bOCx", {4, 'x'}},
        KeysCase{"Ss3Left", "\x1bODx", {19, 'x'}},
        KeysCase{"F1", "\x1bOPx", {'x'}},
        KeysCase{"F2", "\x1bOQx", {'x'}},
        KeysCase{"F3", "\x1bORx", {'x'}},
        KeysCase{"F4", "\x1bOSx", {'x'}},
        KeysCase{"Vt220F1", "\x1b[11~x", {'x'}},
        KeysCase{"ControlRight", "\x1b[1;5Cx", {'x'}},
        KeysCase{"HomeTilde", "\x1b[1~x", {'x'}},
        KeysCase{"EndTilde", "\x1b[4~x", {'x'}},
        KeysCase{"DeleteTilde", "\x1b[3~x", {'x'}},
        KeysCase{"InsertTilde", "\x1b[2~x", {'x'}},
        KeysCase{"CsiHome", "\x1b[Hx", {'x'}},
        KeysCase{"AnsiEnd", "\x1b[Kx", {'x'}},
        KeysCase{"CsiEnd", "\x1b[Fx", {'x'}},
        KeysCase{"Ss3Home", "\x1bOHx", {'x'}},
        KeysCase{"Ss3End", "\x1bOFx", {'x'}},
        KeysCase{"BackTab", "\x1b[Zx", {'x'}},
        KeysCase{"EscapeThenALetter", "\x1bqx", {27, 'q', 'x'}},
        KeysCase{"EscapeBeforeACursorKey", "\x1b\x1b[A", {27, 5}},
        KeysCase{"EnterCutsASequenceShort", "\x1b[1\r", {13}},
        KeysCase{"CrLfIsOneEnter", "\r\nx", {13, 'x'}},
        KeysCase{"CrNulIsOneEnter", std::string("\r\0x", 3), {13, 'x'}},
        KeysCase{"TwoEnters", "\r\n\r\nx", {13, 13, 'x'}},
        KeysCase{"LineFeedAloneIsEnter", "x\nx", {'x', 13, 'x'}},
        KeysCase{"TwoLineFeedsAreTwoEnters", "\n\nx", {13, 13, 'x'}},
        KeysCase{"CrLfAfterLineFeeds", "\n\r\nx", {13, 13, 'x'}},
        KeysCase{"KeypadDigits", "\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOyx",
                 {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'x'}},
        KeysCase{"KeypadEnter", "\x1bOMx", {13, 'x'}},
        KeysCase{"CsiPIsNoKeypad", "\x1b[px", {'x'}},
        KeysCase{"PageUpTilde", "\x1b[5~x", {'x'}}),
    [](const auto& info) { return std::string(info.param.name); });

class EditKeyReader : public ::testing::TestWithParam<KeysCase> {};

TEST_P(EditKeyReader, HandsOutTheEditKey) {
  EachSplit(GetParam(), [](KeysKit& k) { return int(k.editors.ReadEditKey()); });
}

// The line editors: the cursor keys as 129-132, Home, End and Delete as the
// editors' 134, 137 and 136, Insert as the toggle 133, DEL as backspace; a
// key they have no use for types a blank.
INSTANTIATE_TEST_SUITE_P(
    Terminals, EditKeyReader,
    ::testing::Values(
        KeysCase{"CsiArrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {131, 132, 130, 129}},
        KeysCase{"Ss3Arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {131, 132, 130, 129}},
        KeysCase{"CsiHome", "\x1b[H", {134}},
        KeysCase{"HomeTilde", "\x1b[1~", {134}},
        KeysCase{"Ss3Home", "\x1bOH", {134}},
        KeysCase{"AnsiEnd", "\x1b[K", {137}},
        KeysCase{"EndTilde", "\x1b[4~", {137}},
        KeysCase{"CsiEnd", "\x1b[F", {137}},
        KeysCase{"Ss3End", "\x1bOF", {137}},
        KeysCase{"DeleteTilde", "\x1b[3~", {136}},
        KeysCase{"InsertTilde", "\x1b[2~", {133}},
        KeysCase{"Del", "\x7f", {8}},
        KeysCase{"F2", "\x1bOQ" "a", {' ', 'a'}},
        KeysCase{"ControlRight", "\x1b[1;5C" "a", {' ', 'a'}},
        KeysCase{"EscapeThenALetter", "\x1bx" "a", {' ', 'a'}},
        KeysCase{"EnterCutsASequenceShort", "\x1b[\r", {13}},
        KeysCase{"PageUpAndDownAreTheEnds", "\x1b[5~\x1b[6~", {134, 137}},
        KeysCase{"KeypadDigitsAndEnter", "\x1bOq\x1bOy\x1bOM", {'1', '9', 13}},
        KeysCase{"LineFeedAloneIsEnter", "\n", {13}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runaway bytes after ESC [ are not a key: they end as one swallowed sequence.
TEST(KeySequence, AnOverlongSequenceEndsAsNoKey) {
  KeySequence s;
  ASSERT_EQ(s.Feed('['), KeySequence::Step::More);
  KeySequence::Step step = KeySequence::Step::More;
  int fed = 0;
  while (step == KeySequence::Step::More && fed < 100) {
    step = s.Feed('1');
    ++fed;
  }
  EXPECT_EQ(step, KeySequence::Step::Done);
  EXPECT_EQ(s.Key(), SequenceKey::Other);
  EXPECT_LT(fed, 100);
}

// ESC and a letter (an xterm's Alt-Q) are two keys there at once: the
// letter counts as waiting, so a loop that polls before it reads (the floor,
// the writer's key wait) takes it without another key typed.
TEST(KeyReader, TheLetterAfterAnEscapeIsWaitingAtOnce) {
  KeysKit k;
  TwoWritesLine line(k.tp.clock, "\x1bq", "");
  k.output.SetLine(&line);
  EXPECT_EQ(k.input.ReadChar(), 27);
  EXPECT_TRUE(k.input.KeyWaiting());
  EXPECT_EQ(k.input.ReadChar(), 'q');
  EXPECT_FALSE(k.input.KeyWaiting());
}

// The sysop's Page Up and Page Down reach the bar's editors as the ends of
// the field, not as the characters 135 and 138.
TEST(EditKeyReader, TheSysopsPageKeysAreTheFieldsEnds) {
  KeysKit k;
  k.tp.keyboard.PushExtended(platform::scan::kPgUp);
  k.tp.keyboard.PushExtended(platform::scan::kPgDn);
  EXPECT_EQ(k.editors.ReadEditKey(), key::kHome);
  EXPECT_EQ(k.editors.ReadEditKey(), key::kEnd);
}

}  // namespace
}  // namespace kiv::term
