// The floor's keys on a whole bar: walking, the door and the walls, bumping
// into the regulars, the menu keys that do nothing, the plasma cannon and
// the redraw.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "bar/FloorMap.h"
#include "platform/Random.h"
#include "support/BarWorld.h"
#include "util/Text.h"

using kiv::bar::FloorMap;
using kiv::bar::Move;
using kiv::bar::ScreenPos;
using kiv::test::BarWorld;

namespace {

// A bar on its floor, the bar screen drawn, the player at the door.
struct Floor : BarWorld {
  Floor() { Start(); }
  // One floor key, as the main loop hands it over.
  void Press(std::string_view keys) {
    // The first key is the floor move. Keys after it stay queued and answer whatever prompts that
    // move opens, as in "Y " after a bump.
    Keys(keys);
    bar.HandleFloorKey();
  }
  // Extended keys carry a scan code instead of a character, so they go to the keyboard directly
  // and not through Keys.
  void PressExtended(uint8_t scan) {
    tp.keyboard.PushExtended(scan);
    bar.HandleFloorKey();
  }
  uint8_t ShownAt(ScreenPos p) { return tp.screen.At(p.col, p.row).ch; }
  // Rows 1 to 24; the status line below is the kit's.
  std::string Bar24() {
    // Each row of text plus its newline makes the 81-character stride that ChangedRow slices by,
    // so a change to either has to be made in both.
    std::string all;
    for (int r = 1; r <= 24; ++r) all += kiv::test::RowText(tp.screen, r) + "\n";
    return all;
  }
  // The first row that differs from a saved picture, 0 when none does.
  int ChangedRow(const std::string& before) {
    const std::string now = Bar24();
    // Row r of the picture starts at offset r * 81, so row 22 is the slice from 1701. The answer
    // counts from 1, which leaves 0 free to mean that nothing changed.
    for (int r = 0; r < 24; ++r)
      if (now.substr(r * 81, 81) != before.substr(r * 81, 81)) return r + 1;
    return 0;
  }
  std::string MessageLine() { return Row(22); }
};

// The character code the player's cell holds on the screen.
constexpr uint8_t kFace = 1;

}  // namespace

// The start is the doorway at screen (67, 20). Down from there asks to quit without changing the
// player's position, while two columns to the right the same key meets the wall.
TEST(BarFloorKeys, TheStepDownFromTheDoorLeavesAndTheSameStepBesideItHitsTheWall) {
  Floor f;
  f.Press("2");
  EXPECT_TRUE(f.bar.Flags().quitRequested);
  EXPECT_EQ(f.bar.PlayerAt(), (ScreenPos{67, 20}));
  EXPECT_EQ(f.bar.TheFloor().LastMove(), Move::Down);

  // A second bar, because the first one already has its quit request set.
  Floor g;
  g.Press("6");
  g.Press("6");
  // Screen positions are map cells shifted by 10 columns and 6 rows, so map (59, 14) is screen
  // (69, 20).
  ASSERT_EQ(g.bar.PlayerAt(), (ScreenPos{69, 20})) << "map cell (59, 14)";
  g.Press("2");
  EXPECT_FALSE(g.bar.Flags().quitRequested);
  EXPECT_EQ(g.bar.PlayerAt(), (ScreenPos{69, 20}));
  EXPECT_NE(g.MessageLine().find("Oof.  Darn Wall."), std::string::npos) << g.MessageLine();
  EXPECT_EQ(g.ShownAt({69, 20}), kFace);
  // Offset 66 is column 67, so the slice covers columns 67 to 70: three blanks below the doorway
  // row, then the frame's corner at column 70.
  EXPECT_EQ(g.Row(21).substr(66, 4), "   \xD9") << "the frame is not drawn over";
}

TEST(BarFloorKeys, EverySideOfTheRoomIsAWall) {
  struct Case {
    ScreenPos from;
    const char* key;
  } cases[] = {
      {{11, 7}, "8"}, {{11, 7}, "4"}, {{11, 20}, "2"}, {{69, 19}, "6"}, {{69, 20}, "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.col << "," << c.from.row << " " << c.key);
    Floor f;
    // The player is put straight on the cell under test, so the one key pressed is the only move
    // made.
    f.bar.TheFloor().StandAt(c.from);
    f.Press(c.key);
    EXPECT_EQ(f.bar.PlayerAt(), c.from);
    EXPECT_FALSE(f.bar.Flags().quitRequested);
    EXPECT_NE(f.MessageLine().find("Darn Wall."), std::string::npos) << f.MessageLine();
  }
}

// Starting from a cell with open floor all round, one step must land on the neighbour, record the
// move and the cell left, and restore the floor glyph there.
TEST(BarFloorKeys, KeypadDigitsAndArrowKeysStepAndTheCellLeftBehindIsDrawnAgain) {
  struct Case {
    const char* key;
    ScreenPos to;
    Move move;
    bool caller = false;  // sent by the caller's terminal, not typed on the sysop's keyboard
  } cases[] = {
      {"8", {67, 18}, Move::Up},
      {"4", {66, 19}, Move::Left},
      {"6", {68, 19}, Move::Right},
      {"2", {67, 20}, Move::Down},
      {"\x1b[A", {67, 18}, Move::Up, true},
      {"\x1b[D", {66, 19}, Move::Left, true},
      {"\x1bOC", {68, 19}, Move::Right, true},  // application cursor mode
      {"\x1bOB", {67, 20}, Move::Down, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Floor f;
    kiv::test::RecordingLine line;
    f.CallerOn(line);
    f.Press("8");  // to (67, 19), open floor on every side
    ASSERT_EQ(f.bar.PlayerAt(), (ScreenPos{67, 19}));
    if (c.caller) {
      // The sequence arrives on the caller's line, so the handler is called directly. Press would
      // put the bytes on the sysop's keyboard instead.
      line.Queue(c.key);
      f.bar.HandleFloorKey();
    } else {
      f.Press(c.key);
    }
    EXPECT_EQ(f.bar.PlayerAt(), c.to);
    EXPECT_EQ(f.bar.TheFloor().LeftBehind(), (ScreenPos{67, 19}));
    EXPECT_EQ(f.bar.TheFloor().LastMove(), c.move);
    EXPECT_EQ(f.ShownAt(c.to), kFace);
    EXPECT_EQ(f.ShownAt({67, 19}), 219) << "the floor is back where the player stood";
    // A step down puts the player back in the doorway, where the face is drawn, so the blank is
    // looked for only after the other moves.
    if (c.to.row != 20) {
      EXPECT_EQ(f.ShownAt({67, 20}), ' ') << "and the doorway where they started";
    }
  }
}

TEST(BarFloorKeys, TheSysopsArrowKeysWalkToo) {
  struct Case {
    uint8_t scan;
    ScreenPos to;
  } cases[] = {{72, {67, 18}}, {75, {66, 19}}, {77, {68, 19}}, {80, {67, 20}}};
  for (const Case& c : cases) {
    Floor f;
    f.Press("8");
    f.PressExtended(c.scan);
    EXPECT_EQ(f.bar.PlayerAt(), c.to) << int(c.scan);
  }
}

TEST(BarFloorKeys, OtherKeysDoNothingOnTheFloor) {
  Floor f;
  f.Press("8");
  const std::string before = f.Bar24();
  // The letter p belongs here because no cannon has been bought in this bar.
  for (std::string_view key : {"x", "5", "p"}) {
    f.Press(key);
    EXPECT_EQ(f.bar.PlayerAt(), (ScreenPos{67, 19})) << int(key[0]);
  }
  EXPECT_EQ(f.ChangedRow(before), 0);
  EXPECT_FALSE(f.bar.Flags().quitRequested);
  EXPECT_EQ(f.tp.keyboard.Pending(), 0u);
}

// F2 would be Q, F3 R and Home H if their sequences came apart into keys.
TEST(BarFloorKeys, TheCallersFunctionAndEditingKeysDoNothingOnTheFloor) {
  Floor f;
  kiv::test::RecordingLine line;
  f.CallerOn(line);
  f.Press("8");
  const std::string before = f.Bar24();
  for (std::string_view key : {"\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1b[11~", "\x1b[H", "\x1bOH", "\x1b[F",
                               "\x1b[1~", "\x1b[4~", "\x1b[3~", "\x1b[2~", "\x1b[1;5C", "\x1b[1;2Q", "\x1b[Z"}) {
    SCOPED_TRACE(key.substr(1));
    line.Queue(key);
    line.Queue("x");  // a key after it, so the floor's read ends
    f.bar.HandleFloorKey();
    // An empty line shows that the whole sequence and the x behind it were taken, with nothing
    // left to be read as a later key.
    EXPECT_TRUE(line.incoming.empty());
    EXPECT_EQ(f.bar.PlayerAt(), (ScreenPos{67, 19}));
    EXPECT_EQ(f.ChangedRow(before), 0);
    EXPECT_FALSE(f.bar.Flags().quitRequested);
  }
}

// For each of the nine regulars, the player stands on a walkable cell beside the seat and steps
// towards it. The player, the regular's glyph and the map cell must all be unchanged afterwards.
TEST(BarFloorKeys, BumpingIntoARegularNeverMovesThePlayer) {
  const std::pair<int, int> steps[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  const char* keyTowards[] = {"8", "2", "4", "6"};  // from below, above, the right, the left
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    Floor f;
    const auto seat = f.bar.Map().CharacterPlace(k);
    int side = 0;
    // Stops at the first usable side, and side is 4 when there is none. Inside is tested before
    // At, so a neighbour beyond the map's edge is never looked up.
    while (side < 4) {
      const int c = seat.col + steps[side].first, r = seat.row + steps[side].second;
      if (FloorMap::Inside(c, r) && FloorMap::Walkable(f.bar.Map().At(c, r))) break;
      ++side;
    }
    ASSERT_LT(side, 4) << "a seat with no floor beside it";
    // The seat is in map cells and StandAt takes screen positions, hence the shift by 10 and 6.
    const ScreenPos stand{seat.col + steps[side].first + 10, seat.row + steps[side].second + 6};
    f.bar.TheFloor().StandAt(stand);
    f.bar.Redraw();
    // Taken after the redraw and before the bump, to compare with the same cell at the end.
    const uint8_t glyph = f.ShownAt({seat.col + 10, seat.row + 6});
    // Gone for the day: "yes" only brings the two-page departure text.
    f.bar.Present(k) = 0;
    // Queued ahead of the "Y " that Press adds, so a single HandleFloorKey call reads the step,
    // the yes and the page key in that order.
    f.Keys(keyTowards[side]);
    f.Press("Y ");
    EXPECT_EQ(f.bar.PlayerAt(), stand);
    EXPECT_EQ(f.ShownAt(stand), kFace);
    EXPECT_EQ(f.ShownAt({seat.col + 10, seat.row + 6}), glyph);
    // A regular's cell on the map holds their own number.
    EXPECT_EQ(f.bar.Map().At(seat.col, seat.row), k);
    EXPECT_EQ(f.tp.keyboard.Pending(), 0u) << "the prompt and the page took their keys";
    EXPECT_FALSE(f.bar.Flags().quitRequested);
  }
}

TEST(BarFloorKeys, ThePlasmaCannonFiresOnlyOnceBought) {
  Floor f;
  const std::string before = f.Bar24();
  f.Press("P");
  EXPECT_EQ(f.ChangedRow(before), 0) << "nothing before the cannon is bought";

  f.bar.Flags().plasmaCannonBought = true;
  // A hundred shots spread over the whole screen, some on the same place.
  std::vector<kiv::test::Draw> shots;
  std::set<std::pair<int, int>> marks;
  for (int i = 0; i < 100; ++i) {
    // The draws count from 0 and the screen from 1. Shot 3 draws 111 % 79 = 32 and 33 % 24 = 9,
    // which marks column 33, row 10.
    const int col = (i * 37) % 79, row = (i * 11) % 24;
    // The column is drawn before the row for each shot, and the script has to keep that order.
    shots.push_back({79, col});
    shots.push_back({24, row});
    marks.insert({col + 1, row + 1});
  }
  f.tp.random.Script(shots);
  f.Press("p");
  int shown = 0;
  // The scan takes in row 25 and column 80, which no shot can reach, so a stray mark there would
  // upset the count. A capital O belonging to the bar's own picture would be counted too.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) shown += f.tp.screen.At(col, row).ch == 'O';
  EXPECT_EQ(shown, static_cast<int>(marks.size()));
  bool onFrameOrPanel = false;
  for (const auto& [col, row] : marks) {
    ASSERT_EQ(f.tp.screen.At(col, row).ch, 'O') << col << "," << row;
    EXPECT_EQ(kiv::test::ColourAt(f.tp.screen, col, row), (kiv::test::PcColour{10, 0}));
    // The room's floor spans columns 11 to 69 and rows 7 to 20. A mark outside it shows that shots
    // are not confined to the room.
    onFrameOrPanel |= row <= 6 || row >= 21 || col <= 10 || col >= 70;
  }
  EXPECT_TRUE(onFrameOrPanel);
  EXPECT_EQ(f.bar.PlayerAt(), (ScreenPos{67, 20}));

  f.Press("R");
  // The saved picture dates from before the shots, so a match on all 24 rows means the redraw
  // restored everything they covered.
  EXPECT_EQ(f.ChangedRow(before), 0) << "the redraw wipes every mark";
}

TEST(BarFloorKeys, RedrawPutsThePlayerBackAndLeavesTheTimeBoxBlankUntilTheNextSecond) {
  Floor f;
  const int32_t start = f.bar.Day().secondsLeft;
  // Two seconds are charged below, and the day must not run out during the test.
  ASSERT_GT(start, 2);
  // Seven characters from column 51: the brackets, two digits each for minutes and seconds, and
  // the colon.
  auto box = [&] { return f.Row(3).substr(50, 7); };
  f.bar.Tick();
  EXPECT_EQ(box(), "[  :  ]") << "nothing is charged before a second passes";
  f.tp.clock.Advance(1000);
  f.bar.Tick();
  // With 420 seconds at the start, one second less is 419, shown as [06:59].
  const std::string oneLess = "[" + kiv::util::TwoDigits((start - 1) / 60) + ":" +
                              kiv::util::TwoDigits((start - 1) % 60) + "]";
  EXPECT_EQ(box(), oneLess);
  f.bar.Tick();  // the tick after a second is written once more, then rests
  f.Press("8");
  f.Press("8");
  f.Press("R");
  EXPECT_EQ(f.bar.PlayerAt(), (ScreenPos{67, 18}));
  EXPECT_EQ(f.ShownAt({67, 18}), kFace);
  EXPECT_EQ(f.ShownAt({67, 19}), 219);
  EXPECT_EQ(f.ShownAt({67, 20}), ' ');
  EXPECT_NE(f.Row(22).find("Welcome to the Kiv!  Make your move..."), std::string::npos);
  // The clock has not moved since the redraw, so these ticks charge nothing and the box must stay
  // blank.
  f.bar.Tick();
  f.bar.Tick();
  EXPECT_EQ(box(), "[  :  ]");
  f.tp.clock.Advance(1000);
  f.bar.Tick();
  EXPECT_EQ(box(), "[" + kiv::util::TwoDigits((start - 2) / 60) + ":" + kiv::util::TwoDigits((start - 2) % 60) + "]");
  // Only the two clock advances cost time; the steps and the redraw took none of the day.
  EXPECT_EQ(f.bar.Day().secondsLeft, start - 2);
}
