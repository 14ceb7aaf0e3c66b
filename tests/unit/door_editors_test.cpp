/*
 * Checks the one-line text and number editors, both those fed by the remote caller and the local
 * ones used without a caller. Keys are placed on the caller's line or the local keyboard before
 * the call, the editor consumes them up to the key that ends the edit, and the test compares the
 * returned value. Further tests look at the field's colours during and after the edit, the cursor
 * shape and the raw key codes. The insert mode belongs to the editors object and outlasts a single
 * edit, so most cases start from a fresh kit.
 */
#include <gtest/gtest.h>

#include <string>

#include "door/Editors.h"
#include "support/ScreenHelpers.h"
#include "support/TermKit.h"
#include "term/Input.h"

namespace kiv::door {
namespace {

using test::ColourAt;
using test::PcColour;
using test::RowText;

constexpr uint8_t kInsScan = 82, kDelScan = 83, kHomeScan = 71, kEndScan = 79, kLeftScan = 75;
// The sequences a caller's terminal sends for the arrow keys, against the scan codes above, which
// come from the local keyboard.
const std::string kRight = "\x1b[C", kLeft = "\x1b[D";

struct EditKit : test::TermKit {
  // The bar's usual field: row 22, white on blue.
  std::string Text(const std::string& def, int maxLen, const std::string& keys, int x = 31) {
    line.Queue(keys);
    // A starting value that no case expects, so an edit that returns without storing its result is
    // noticed.
    std::string result = "untouched";
    editors.EditText(result, x, 22, maxLen, 1, 15, def);
    EXPECT_TRUE(line.incoming.empty()) << "keys left over";
    return result;
  }
  int32_t Number(int32_t def, const std::string& keys) {
    line.Queue(keys);
    return editors.EditNumber(34, 22, 10, 1, 15, def);
  }
  // The base class is complete before this member is initialised, so the platform, output and
  // input it is given already exist.
  Editors editors{tp.Get(), output, input};
};

struct TextCase {
  const char* name;
  std::string def;
  int maxLen;
  std::string keys;
  std::string result;
};
// googletest finds this by argument-dependent lookup and prints a failing case by its name instead
// of dumping the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class EditTextKeys : public ::testing::TestWithParam<TextCase> {};

TEST_P(EditTextKeys, GiveTheText) {
  EditKit k;
  const TextCase& c = GetParam();
  EXPECT_EQ(k.Text(c.def, c.maxLen, c.keys), c.result);
}

// The cursor starts on the first character, and a plain first key replaces the default, whereas an
// arrow first keeps it. In MoveFirstThenInsert, Right stands behind the B and X is inserted:
// "BXob". Up and Down move nothing but still end the replacing, so "a" gives "aBob". With the
// field full, five Rights and Z overwrite the last place: "ABCDE" becomes "ABCDZ".
INSTANTIATE_TEST_SUITE_P(
    Editors, EditTextKeys,
    ::testing::Values(
        TextCase{"DefaultCutToTheField", "ABCDEFG", 5, "\r", "ABCDE"},
        TextCase{"FirstKeyReplaces", "Bob", 19, "X\r", "X"},
        TextCase{"MoveFirstThenInsert", "Bob", 19, kRight + "X\r", "BXob"},
        TextCase{"LeftLikeTheLocalKey", "Bob", 19, kRight + kRight + kLeft + "X\r", "BXob"},
        TextCase{"FullFieldInsertAtTheEnd", "ABCDE", 5, kRight + kRight + kRight + kRight + kRight + "Z\r", "ABCDZ"},
        TextCase{"BackspaceAtTheStartDoesNothing", "Bob", 19, "\b\r", "Bob"},
        TextCase{"BackspaceDeletesLeftOfTheCursor", "Bob", 19, kRight + kRight + "\b\r", "Bb"},
        TextCase{"UnknownSequenceIsABlank", "Bob", 19, kRight + "\x1b[Z\r", "B ob"},
        TextCase{"EscapeAndALetterIsABlank", "Bob", 19, kRight + "\x1bx\r", "B ob"},
        TextCase{"UpAndDownDoNothing", "Bob", 19, "\x1b[A\x1b[B" "a\r", "aBob"},
        TextCase{"RightStopsAtTheEndOfTheText", "Bo", 19, kRight + kRight + kRight + kRight + "b\r", "Bob"},
        TextCase{"TrailingBlanksGo", "Bob", 19, kRight + kRight + kRight + "   \r", "Bob"}));

TEST(Editors, EditNumber) {
  // The number is read from the finished text: separators are dropped, so "1,500" is 1500, "$10"
  // is read as hexadecimal 16, and letters give 0. With 12 as default, Right and then 5 insert
  // between the digits and give 152.
  struct Case {
    int32_t def;
    std::string keys;
    int32_t value;
  } cases[] = {{0, "1,500\r", 1500}, {7, "abc\r", 0},  {7, "x\b\r", 0},       {0, "$10\r", 16},
               {-25, "\r", -25},     {0, "-3\r", -3},  {12, kRight + "5\r", 152}};
  for (const Case& c : cases) {
    EditKit k;
    EXPECT_EQ(k.Number(c.def, c.keys), c.value) << c.keys;
  }
}

TEST(Editors, FieldIsWipedOnBothScreensAtTheEnd) {
  EditKit k;
  k.output.SetBackground(0);
  EXPECT_EQ(k.Text("Bob", 19, kRight + kRight + kRight + "  \r"), "Bob");
  auto& caller = k.Caller();
  EXPECT_EQ(RowText(k.Screen(), 22).substr(30, 21), "Bob" + std::string(18, ' '));
  EXPECT_EQ(caller.RowText(22).substr(30, 21), "Bob" + std::string(18, ' '));
  // The 19-column field covers columns 31 to 49; the loop also takes column 50, so the field
  // colour may not be left just behind it either.
  for (int col = 31; col <= 50; ++col) {
    EXPECT_EQ(ColourAt(k.Screen(), col, 22).bg, 0) << col;
    EXPECT_EQ(caller.ColourAt(col, 22).bg, 0) << col;
  }
  EXPECT_EQ(ColourAt(k.Screen(), 31, 22).fg, 15);
  EXPECT_EQ(k.output.LineCount(), 1);
}

TEST(Editors, FieldIsShownInItsColoursWhileEditing) {
  EditKit k;
  int seenBg = -1;
  std::string seenRow;
  k.tp.keyboard.SetPump([&] {
    // Waits until the caller's keys have been read, so the capture includes the typed X. The check
    // on seenBg makes this happen once, and the Enter queued below then ends the edit.
    if (k.line.incoming.empty() && seenBg < 0) {
      seenBg = ColourAt(k.Screen(), 40, 22).bg;
      seenRow = k.Caller().RowText(22).substr(30, 10);
      k.line.Queue("\r");
    }
  });
  k.Text("Bob", 19, kRight + "X");
  // The callback refers to local variables of this test, so it is taken out before they go.
  k.tp.keyboard.SetPump(nullptr);
  EXPECT_EQ(seenBg, 1) << "the blanks after the text carry the field colour";
  EXPECT_EQ(seenRow, "BXob      ");
}

TEST(Editors, FieldCrossingTheScreenEdgeIsNotEdited) {
  EditKit k;
  std::string result = "kept";
  // This call and the last one mark the limit: start plus length may reach 80 but not pass it. 70
  // + 11 = 81 is refused and the result left alone, while 70 + 10 = 80 is edited.
  k.editors.EditText(result, 70, 22, 11, 1, 15, "abc");
  EXPECT_EQ(result, "kept");
  const std::string message = "** ERROR - EDIT LINE CROSSES SCREEN, ABORTING! **";
  EXPECT_NE(k.line.sent.find(message), std::string::npos);
  // The message starts at the field's own column, so 11 of its characters fit into columns 70 to
  // 80.
  EXPECT_EQ(RowText(k.Screen(), 22).substr(69), message.substr(0, 11));
  EXPECT_EQ(k.editors.EditNumber(75, 22, 8, 1, 15, 42), 42);
  // Up to column 80 is fine.
  k.line.Queue("\r");
  k.editors.EditText(result, 70, 22, 10, 1, 15, "abc");
  EXPECT_EQ(result, "abc");
}

TEST(Editors, InsertToggleOverwritesAndShowsItOnTheCursor) {
  EditKit k;
  // Right comes first so that the default is kept. Insert then switches to overwriting, and X and
  // Y take the places of "o" and "b": "BXYby".
  k.tp.keyboard.PushExtended(77);  // Right
  k.tp.keyboard.PushExtended(kInsScan);
  k.tp.keyboard.PushText("XY\r");
  std::string result;
  k.editors.EditText(result, 31, 22, 19, 1, 15, "Bobby");
  EXPECT_EQ(result, "BXYby");
  EXPECT_FALSE(k.editors.insertMode);
  EXPECT_EQ(k.Screen().Shape(), (platform::CursorShape{1, 15}));
  // The mode carries over to the next edit; a second toggle brings back the
  // underline cursor.
  k.tp.keyboard.PushExtended(77);
  // Still overwriting, Z takes the place of "b" in "abc". After the toggle W is inserted in front
  // of "c", which gives "aZWc".
  k.tp.keyboard.PushText("Z");
  k.tp.keyboard.PushExtended(kInsScan);
  k.tp.keyboard.PushText("W\r");
  k.editors.EditText(result, 31, 22, 19, 1, 15, "abc");
  EXPECT_EQ(result, "aZWc");
  EXPECT_TRUE(k.editors.insertMode);
  EXPECT_EQ(k.Screen().Shape(), (platform::CursorShape{14, 15}));
}

// A default text that ends inside an escape sequence lets the keys typed
// after it move the sysop's cursor (here "70f": to column 70, far past the
// field); what is typed next still lands on the field's last column and the
// text never outgrows the field.
TEST(Editors, TypingWithTheCursorPastTheFieldStaysInTheField) {
  EditKit k;
  // Overwriting from the start. The default already fills all 5 places, so x, y and z land on the
  // fifth in turn and z remains; the result is again 5 characters long.
  k.editors.insertMode = false;
  EXPECT_EQ(k.Text("abc\x1b[", 5, "\x1b[F" "70fxyz\r"), "abc\x1bz");
}

TEST(Editors, ReadEditKey) {
  struct Case {
    std::string caller;
    uint8_t scan;  // a local extended key instead, when not 0
    // The arrows give the same numbers from either side: 129 left, 130 right, 131 up, 132 down,
    // and Insert gives 133. An unknown escape sequence becomes 32, a blank, so its remaining bytes
    // do not end up in the text.
    int key;
  } cases[] = {{"\x1b[A", 0, 131}, {"\x1b[B", 0, 132}, {"\x1b[C", 0, 130}, {"\x1b[D", 0, 129},
               {"\x1b[Z", 0, 32},  {"\x1bx", 0, 32},   {"q", 0, 'q'},     {"\b", 0, 8},
               {"", 72, 131},      {"", 80, 132},      {"", 77, 130},     {"", 75, 129},
               {"", 82, 133}};
  for (const Case& c : cases) {
    EditKit k;
    k.line.Queue(c.caller);
    if (c.scan) k.tp.keyboard.PushExtended(c.scan);
    EXPECT_EQ(k.editors.ReadEditKey(), c.key) << c.caller << int(c.scan);
  }
}

TEST(Editors, CursorShapes) {
  EditKit k;
  k.editors.CursorUnderline();
  EXPECT_EQ(k.Screen().Shape(), (platform::CursorShape{14, 15}));
  k.editors.CursorBlock();
  EXPECT_EQ(k.Screen().Shape(), (platform::CursorShape{1, 15}));
  k.editors.CursorHide();
  EXPECT_TRUE(k.Screen().CursorHidden());
}

// The installer: no caller, no line, the local keyboard alone.
struct LocalCase {
  const char* name;
  std::string def;
  int maxLen;
  std::vector<int> keys;  // negative: an extended key with that scan code
  std::string result;
};
void PrintTo(const LocalCase& c, std::ostream* os) { *os << c.name; }

class LocalEditKeys : public ::testing::TestWithParam<LocalCase> {};

TEST_P(LocalEditKeys, GiveTheText) {
  EditKit k;
  const LocalCase& c = GetParam();
  for (int key : c.keys) {
    if (key < 0)
      k.tp.keyboard.PushExtended(static_cast<uint8_t>(-key));
    else
      k.tp.keyboard.Push(static_cast<uint8_t>(key));
  }
  // Bytes waiting from a caller must not be read by the local editor; all 6 have to be there
  // afterwards.
  k.line.Queue("caller");
  std::string result;
  k.editors.LocalEditText(result, 10, 5, c.maxLen, 1, 15, c.def);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(k.tp.keyboard.Pending(), 0u);
  EXPECT_EQ(k.line.sent, "") << "the installer has no caller";
  EXPECT_EQ(k.line.incoming.size(), 6u);
  EXPECT_TRUE(k.Screen().CursorHidden());
}

// Unlike the caller's editor, a first Backspace here empties the field. Escape returns the default
// at its full length, "ABCDEFG", although the field shows 5 characters. Ignored keys still end the
// replacing, so X after them gives "XBob". In OverwriteMode, Right passes the B and X replaces the
// "o": "BXb".
INSTANTIATE_TEST_SUITE_P(
    Editors, LocalEditKeys,
    ::testing::Values(
        LocalCase{"EnterKeepsTheCutDefault", "ABCDEFG", 5, {'\r'}, "ABCDE"},
        LocalCase{"EscapeGivesBackTheDefaultUncut", "ABCDEFG", 5, {'x', 'y', 27}, "ABCDEFG"},
        LocalCase{"FirstKeyReplaces", "Bob", 10, {'X', '\r'}, "X"},
        LocalCase{"FirstBackspaceEmptiesTheField", "Bob", 10, {'\b', 'Z', '\r'}, "Z"},
        LocalCase{"EndThenType", "Bob", 10, {-kEndScan, 's', '\r'}, "Bobs"},
        LocalCase{"HomeThenDelete", "Bob", 10, {-kEndScan, -kHomeScan, -kDelScan, '\r'}, "ob"},
        LocalCase{"LeftAndDeleteUnderTheCursor", "Bobs", 10, {-kEndScan, -kLeftScan, -kDelScan, '\r'}, "Bob"},
        LocalCase{"OtherExtendedKeysIgnored", "Bob", 10, {-59, -72, 'X', '\r'}, "XBob"},
        LocalCase{"OverwriteMode", "Bob", 10, {-kInsScan, -77, 'X', -kInsScan, '\r'}, "BXb"}));

TEST(Editors, LocalEditorWritesTheFinishedTextWithItsColourCodes) {
  EditKit k;
  // A background other than the field's own 1, so that the check for 3 at the end proves it was
  // put back.
  k.Screen().SetBackground(3);
  k.tp.keyboard.Push('\r');
  std::string result;
  k.editors.LocalEditText(result, 10, 5, 10, 1, 15, "`4Red");
  // The result keeps the two characters of the code, while the screen shows the text in the colour
  // the code stands for.
  EXPECT_EQ(result, "`4Red");
  EXPECT_EQ(RowText(k.Screen(), 5).substr(9, 14), "Red           ");
  EXPECT_EQ(ColourAt(k.Screen(), 10, 5).fg, 4);
  EXPECT_EQ(ColourAt(k.Screen(), 10, 5).bg, 3) << "the caller's background comes back";
}

TEST(Editors, LocalEditNumber) {
  struct Case {
    // A comma is not accepted here, so "1,5" gives 0, and Escape returns the default 30 whatever
    // was typed. End leaves the cursor at the start but keeps the default, so 5 goes in front of
    // it: 530.
    std::vector<int> keys;
    int32_t value;
  } cases[] = {{{'$', '1', '0', '\r'}, 16}, {{'1', ',', '5', '\r'}, 0}, {{'9', 27}, 30}, {{'\b', '\r'}, 0},
               {{-kEndScan, '5', '\r'}, 530}};  // End moves nothing in a number
  for (const Case& c : cases) {
    EditKit k;
    for (int key : c.keys) {
      if (key < 0)
        k.tp.keyboard.PushExtended(static_cast<uint8_t>(-key));
      else
        k.tp.keyboard.Push(static_cast<uint8_t>(key));
    }
    EXPECT_EQ(k.editors.LocalEditNumber(10, 5, 8, 1, 15, 30), c.value);
  }
}

}  // namespace
}  // namespace kiv::door
