/*
 * Draws the bottom row of the local screen and ends the program when the caller's time runs out.
 * The first redraw, and the first after Reset(), writes the fixed part; every redraw rewrites the
 * time. Window, attribute and cursor position are saved before drawing and put back before the
 * time check.
 */
#include "term/StatusLine.h"

#include <string>

#include "platform/ExitChain.h"
#include "platform/TextScreen.h"
#include "term/Input.h"

namespace kiv::term {

namespace {
constexpr int kRow = 25;
constexpr int kTimeColumn = 70;
constexpr int kStatusBackground = 1;
constexpr size_t kMaxDisplayName = 60;
}  // namespace

// A new name shows only after Reset(), since the fixed part is not drawn on every redraw.
void StatusLine::SetDisplayName(std::string_view name) {
  displayName_ = std::string(name.substr(0, kMaxDisplayName));
}

void StatusLine::Put(int column, std::string_view text, uint8_t attr) {
  auto& screen = pf_.screen;
  for (char c : text) {
    if (column > platform::TextScreen::kCols) return;
    if (column >= 1) screen.Put(column, kRow, {static_cast<uint8_t>(c), attr});
    ++column;
  }
}

void StatusLine::FixedPart() {
  auto& screen = pf_.screen;
  const StatusFacts facts = Facts();
  Put(1, std::string(platform::TextScreen::kCols, ' '), screen.Attr());
  const std::string where = displayName_ + " - Node " + std::to_string(facts.node);
  Put(1, facts.caller, platform::MakeAttr(14, kStatusBackground));
  // Centred on column 40: a text of 20 characters starts at column 30.
  Put(40 - static_cast<int>(where.size()) / 2, where, platform::MakeAttr(10, kStatusBackground));
}

void StatusLine::TimePart() {
  const Input& in = input_;
  const ElapsedTime e = Elapsed(pf_.clock.Now(), in.StartTime());
  // One minute is taken off here because the seconds count it down: with a limit of 60 and 10 min
  // 15 s gone, this shows 49:45.
  const int left = in.TimeLimit() - 1 - (e.hours * 60 + e.minutes);
  const int secs = 60 - e.seconds;
  // The trailing blanks wipe digits left over from a longer time.
  Put(kTimeColumn, std::to_string(left) + ":" + std::to_string(secs) + "   ",
      platform::MakeAttr(15, kStatusBackground));
}

void StatusLine::DrawStatusLine() {
  auto& screen = pf_.screen;
  auto& video = pf_.video;
  const int col = screen.CursorCol(), row = screen.CursorRow();
  // The cursor comes back as it was: the bar keeps it hidden on the floor.
  const platform::CursorShape shape = video.GetCursorShape();
  video.HideCursor();
  screen.SetWindow(1, 1, platform::TextScreen::kCols, kRow);
  const uint8_t attr = screen.Attr();
  screen.SetAttr(platform::MakeAttr(Facts().foreground, kStatusBackground));

  if (firstTime_) {
    firstTime_ = false;
    FixedPart();
  }
  TimePart();

  screen.SetAttr(attr);
  // Row 25 is outside the window again, so ordinary output cannot scroll the bar.
  screen.SetWindow(1, 1, platform::TextScreen::kCols, kRow - 1);
  screen.GotoXY(col, row);
  if (input_.MinutesLeft() < 2) {
    video.NormalCursor();
    platform::Halt(0);
  }
  video.SetCursorShape(shape.start, shape.end);
}

}  // namespace kiv::term
