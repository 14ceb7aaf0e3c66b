#include "bar/BarScreen.h"

#include "bar/BarWriter.h"
#include "term/Output.h"
#include "util/Text.h"

namespace kiv::bar {

namespace {
std::string C(int code) { return std::string(1, static_cast<char>(code)); }
std::string Rep(int code, int n) { return std::string(static_cast<size_t>(n), static_cast<char>(code)); }

// The logo: a dagger and the letters K, I, V in double lines, five rows.
// It sets its own background first: a start in graphics mode 2 sends no
// colours and leaves the background at blue, which the logo's first colour
// change would otherwise carry to the caller.
const char* const kLogo[5] = {
    "`^ `@\xC4`7\xC5`@\xC4  `9\xBA  \xC9\xBC `!\xCD\xCB\xCD `9\xBA   \xBA",
    "  `7\xB3   `9\xBA \xC9\xBC   `!\xBA  `9\xBA   \xBA",
    "  `7v   `9\xCC\xCD\xB9    `!\xBA  `9\xC8\xBB \xC9\xBC",
    "      `9\xBA \xC8\xBB   `!\xBA   `9\xBA \xBA",
    "      `9\xBA  \xC8\xBB `!\xCD\xCA\xCD  `9\xC8\xCD\xBC",
};

std::string Framed(const std::string& left, const std::string& right) {
  return left + C(179) + std::string(59, ' ') + C(179) + right;
}
}  // namespace

std::string BarScreen::Row(int row) {
  switch (row) {
    case 1: return kLogo[0];
    case 2: return util::FitToWidth(kLogo[1], 42) + "`0  > `%Closin' Time In `0<";
    // The time box's "[" lands in column 51 so that MM:SS fills 52 to 56.
    case 3: return util::FitToWidth(kLogo[2], 40) + "`0    > `!    [`9  `8:`9  `!]   `0  <";
    case 4: return kLogo[3];
    case 5: return kLogo[4];
    case 6: return "  `9       " + C(218) + Rep(196, 59) + C(191);
    case 13: return Framed("`9[`%V`9]`!iew `9  ", "  `9[`%Q`9]`!uit");
    case 14: return Framed("  `! Stats`9 ", " `9[`%R`9]`!edraw");
    case 15: return Framed("        `9 ", "  `9[`%H`9]`!elp");
    case 16: return Framed(" `9        ", "");
    case 21: return std::string(9, ' ') + C(192) + Rep(196, 56) + "   " + C(217);
    case 22:
      return "      `8    -`7=`%" + C(240) + " `$      Welcome to the Kiv!  Make your move...    `%" +
             C(240) + "`7=`8-";
    default:
      if (row >= 7 && row <= 20) return Framed(std::string(9, ' '), "");
      return "";
  }
}

void BarScreen::Draw(ScreenPos player, ScreenPos previous) {
  // Homing also restarts the line count, so no MORE pause can fall inside.
  output_.MoveCursor(1, 1);
  for (int row = 1; row <= 22; ++row) writer_.WriteLine(Row(row));
  for (int r = 1; r <= FloorMap::kRows; ++r) DrawRow(r);
  DrawPlayer(player, previous);
}

void BarScreen::DrawCell(int col, int row) {
  output_.MoveCursor(col + FloorMap::kScreenColOffset, row + FloorMap::kScreenRowOffset);
  writer_.Write(FloorMap::Glyph(map_.At(col, row)).View());
}

void BarScreen::DrawRow(int row) {
  output_.MoveCursor(1 + FloorMap::kScreenColOffset, row + FloorMap::kScreenRowOffset);
  // Each cell ends on black as if drawn alone, or a sign's or the rail's
  // background would run on into the cells after it (the door among them);
  // so the row ends on black too.
  BarWriter::Run run(writer_);
  for (int c = 1; c <= FloorMap::kCols; ++c) {
    run.Add(FloorMap::Glyph(map_.At(c, row)).View());
    run.Add("`^");
  }
  run.Finish();
}

void BarScreen::DrawPlayer(ScreenPos player, ScreenPos previous) {
  output_.MoveCursor(player.col, player.row);
  writer_.Write("`$" + C(1));
  if (previous.col != 0)
    DrawCell(previous.col - FloorMap::kScreenColOffset, previous.row - FloorMap::kScreenRowOffset);
}

void BarScreen::DrawTimeBox(int32_t secondsLeft) {
  int minutes = static_cast<uint8_t>(secondsLeft / 60);  // one byte, as the box always was
  output_.MoveCursor(52, 3);
  writer_.Write("`9" + util::TwoDigits(minutes) + "`8:`9" + util::TwoDigits(secondsLeft % 60));
}

}  // namespace kiv::bar
