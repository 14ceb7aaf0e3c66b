#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ConsoleHost.h"

using namespace kiv::platform;

namespace {

std::vector<int> Decode(const std::string& bytes, bool meta = false, bool flush = true) {
  TerminalKeyDecoder d(meta);
  Keyboard k;
  for (char c : bytes) d.Feed(static_cast<uint8_t>(c), k);
  if (flush) d.Flush(k);
  std::vector<int> out;
  while (k.KeyPressed()) out.push_back(k.ReadKey());
  return out;
}

std::vector<int> Ext(int scanCode) { return {0, scanCode}; }

TEST(TerminalKeyDecoder, SequencesBecomePcKeys) {
  struct Case {
    const char* bytes;
    std::vector<int> keys;
  } cases[] = {
      {"\x1b[A", Ext(scan::kUp)},     {"\x1b[B", Ext(scan::kDown)},   {"\x1b[C", Ext(scan::kRight)},
      {"\x1b[D", Ext(scan::kLeft)},   {"\x1bOA", Ext(scan::kUp)},     {"\x1bOD", Ext(scan::kLeft)},
      {"\x1b[H", Ext(scan::kHome)},   {"\x1b[1~", Ext(scan::kHome)},  {"\x1b[7~", Ext(scan::kHome)},
      {"\x1bOH", Ext(scan::kHome)},   {"\x1b[F", Ext(scan::kEnd)},    {"\x1b[4~", Ext(scan::kEnd)},
      {"\x1b[8~", Ext(scan::kEnd)},   {"\x1bOF", Ext(scan::kEnd)},    {"\x1b[5~", Ext(scan::kPgUp)},
      {"\x1b[6~", Ext(scan::kPgDn)},  {"\x1b[2~", Ext(scan::kIns)},   {"\x1b[3~", Ext(scan::kDel)},
      {"\x1b[1;5C", Ext(scan::kRight)},  // with a modifier
      {"\x1bOp\x1bOt\x1bOy", {'0', '4', '9'}},  // the keypad in application mode
      {"\x1bOM", {13}},              // the keypad's Enter
      {"\x1b[K", Ext(scan::kEnd)},   {"\x1b[@", Ext(scan::kIns)},  // ANSI terminals' End, Insert
      {"\x1bq", Ext(16)},             {"\x1bP", Ext(25)},             {"\x1b" "a", Ext(30)},
      {"\x1bm", Ext(50)},             {"\x7f", {8}},                  {"\x08", {8}},
      {"a\r", {'a', 13}},             {"\x1b", {27}},                 {"\x1b\x1b", {27, 27}},
      {"\x1bO", Ext(16 + 8)},         // ESC O alone is ALT-O
      {"\x1b" "5", {27, '5'}},        // ESC then a digit: two keys
      {"\x1b[15~x", {'x'}},           // F5: unknown, swallowed whole
      {"\x1b[[Ax", {'x'}},            // Linux console F1
      {"\x1bOPx", {'x'}},             // F1 in keypad mode
      {"\x1b[200~y", {'y'}},          // bracketed paste start
      {"\x1b[\ry", {13, 'y'}},        // a control byte cuts the sequence off
      {"\x1b[", {}},                  // cut off: dropped
      {"\xc3\xa9", {130}},            // UTF-8 e acute is code 130
      {"\xe2\x94\x80\xe2\x95\x94", {196, 201}},  // box characters
      {"\xe2\x82\xac" "x", {'x'}},     // a character code page 437 lacks: dropped
      {"\xe9" "x", {0xe9, 'x'}},        // not UTF-8 (a Latin-1 byte): passes through
      {"\xe2\x94", {0xe2, 0x94}},      // cut off, then flushed: passes through
      {"\xe2\x94\x1b[A", {0xe2, 0x94, 0, scan::kUp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(Decode(c.bytes), c.keys);
  }
}

TEST(TerminalKeyDecoder, CtrlAtIsThePcsTwoCodeKeyAndKeepsTheKeyAfterIt) {
  EXPECT_EQ(Decode(std::string("\0x", 2)), (std::vector<int>{0, 3, 'x'}));
}

TEST(TerminalKeyDecoder, MetaLettersOnlyInMetaMode) {
  EXPECT_EQ(Decode("\xf1", true), Ext(16));       // Meta-q
  EXPECT_EQ(Decode("\xcc", true), Ext(38));       // Meta-L
  EXPECT_EQ(Decode("\xb5", true), (std::vector<int>{0xb5}));  // high bit, not a letter
  EXPECT_EQ(Decode("\xc3\xa9", true), (std::vector<int>{0, 46, 0xa9}));  // Meta-C, then a byte
}

TEST(TerminalKeyDecoder, AnEscapeWaitsForWhatFollowsUntilFlushed) {
  TerminalKeyDecoder d;
  Keyboard k;
  d.Feed(27, k);
  EXPECT_TRUE(d.Pending());
  EXPECT_FALSE(k.KeyPressed());
  d.Feed('[', k);
  d.Feed('B', k);  // the rest arrived in a later read
  EXPECT_FALSE(d.Pending());
  EXPECT_EQ(k.ReadKey(), 0);
  EXPECT_EQ(k.ReadKey(), scan::kDown);
}

}  // namespace
