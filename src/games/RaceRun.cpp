// The race itself: the track screen, the turns, the actions and the end.
#include <algorithm>
#include <string>

#include "bar/Dialogue.h"
#include "bar/GameScreen.h"
#include "games/ChickenRaces.h"
#include "util/Text.h"

namespace kiv::games {

namespace {
struct Place {
  int col, row;
};
constexpr Place kNameAt[kRacers + 1] = {{}, {4, 7}, {73, 7}, {4, 21}, {73, 21}};
constexpr Place kCorner[kRacers + 1] = {{}, {3, 3}, {72, 3}, {3, 17}, {72, 17}};
constexpr int kLaneCol = 16;  // a racer's marker stands at this column + its progress
constexpr int kTurnPause = 75;

// Where each part of the figure sits from the corner, in the parts' order.
constexpr struct {
  int dx, dy;
  char glyph;
} kFigure[kParts] = {{3, 0, '^'}, {1, 1, '-'}, {3, 1, 'O'}, {5, 1, '-'}, {1, 2, '/'}, {5, 2, '\\'}};

const char* LevelColour(int level) {
  switch (level) {
    case 0: return "`~";
    case 1: return "`4";
    case 2: return "`@";
    default: return "`$";
  }
}

std::string RacerColour(int k) { return "`" + std::to_string(k); }
std::string Commas(int n) { return util::WithSeparators(n); }

// A range of 0 or less (a negative speed or power) gives 0 without a draw.
int Roll(bar::Dialogue& talk, int n) { return n <= 0 ? 0 : talk.Random(n); }
}  // namespace

void RaceMeeting::DrawTrack() {
  screen_.ClearScreen();
  screen_.ShowSection("MCR");
  markerCol_.fill(0);
  for (auto& parts : shownLevel_) parts.fill(-1);
  for (int k = 1; k <= kRacers; ++k) {
    const std::string name = RacerColour(k) + field_[k].name;
    screen_.MoveCursor(kNameAt[k].col, kNameAt[k].row);
    screen_.Write(name);
    screen_.MoveCursor(10, 9 + k);
    screen_.Write(name);
  }
}

void RaceMeeting::DrawMarker(int k, int column) {
  if (markerCol_[k] == column) return;  // still where it stands
  if (markerCol_[k] != 0) {
    screen_.MoveCursor(markerCol_[k], 9 + k);
    screen_.Write(" ");
  }
  screen_.MoveCursor(column, 9 + k);
  screen_.Write(RacerColour(k) + static_cast<char>(229));
  markerCol_[k] = column;
}

// The figure in its levels' colours; once the racer is out (its parts all
// at level 0, in black) the too-tired sign goes over it, for good.
void RaceMeeting::DrawFigure(int k) {
  const Place c = kCorner[k];
  const Racer& r = field_[k];
  for (int p = 0; p < kParts; ++p) {
    const int level = r.parts[static_cast<size_t>(p)];
    int& shown = shownLevel_[k][static_cast<size_t>(p)];
    if (shown == level) continue;
    screen_.MoveCursor(c.col + kFigure[p].dx, c.row + kFigure[p].dy);
    screen_.Write(LevelColour(level) + std::string(1, kFigure[p].glyph));
    shown = level;
  }
  if (!r.Out()) return;
  screen_.MoveCursor(c.col + 2, c.row);
  screen_.Write("`0TOO");
  screen_.MoveCursor(c.col + 1, c.row + 1);
  screen_.Write("`0TIRED");
  screen_.MoveCursor(c.col + 3, c.row + 2);
  screen_.Write("`0!");
  signDrawn_[k] = true;
}

void RaceMeeting::DrawRacers() {
  for (int k = 1; k <= kRacers; ++k) {
    if (!field_[k].Out()) DrawMarker(k, kLaneCol + std::min(field_[k].progress, kFinish));
    if (!signDrawn_[k]) DrawFigure(k);
  }
}

int RaceMeeting::OutCount() const {
  int n = 0;
  for (int k = 1; k <= kRacers; ++k) n += field_[k].Out() ? 1 : 0;
  return n;
}

void RaceMeeting::Race() {
  DrawTrack();
  winner_ = 0;
  bool over = false;
  while (!over) {
    for (int i = 1; i <= kRacers && !over; ++i) {
      winner_ = Turn(i);
      // A field worn out to the last racer ends with no winner, whichever
      // racer's turn it was.
      over = winner_ != 0 || OutCount() == kRacers;
    }
  }
  EndRace();
}

int RaceMeeting::Turn(int i) {
  DrawRacers();
  Racer& r = field_[i];
  if (r.Out()) return 0;
  screen_.KeyWaiting();  // a hung-up line ends the visit here, even with no key to wait for
  screen_.Pause(kTurnPause);
  Act(i, ChooseAction(i));
  if (r.progress >= kFinish) {
    screen_.MoveCursor(17, 9 + i);
    screen_.Write(std::string(kFinish, ' '));
    markerCol_[i] = 0;
    DrawMarker(i, 62);
    return i;
  }
  return 0;
}

int RaceMeeting::ChooseAction(int i) {
  // A lone racer left standing only runs: there is no one else to hit.
  const bool alone = OutCount() >= 3;
  int action = alone ? talk_.Random(4) : talk_.Random(10);
  if (i != embodied) return action;
  talk_.ShowLower("`%Move: `9[`!R`9]un  `9[`!A`9]ttack  (This might not happen!)");
  uint8_t key = screen_.PlainKey();
  if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 32);
  if (alone) return action;
  if (talk_.Random(4) == 3) return 6;
  if (key == 'R') return talk_.Random(3);
  switch (talk_.Random(4)) {
    case 0: case 1: return 4;
    case 2: return 7;
    default: return 8;
  }
}

int RaceMeeting::OtherRacer(int i) {
  for (;;) {
    const int t = talk_.Random(kRacers) + 1;
    if (t != i && !field_[t].Out()) return t;
  }
}

void RaceMeeting::RemoveLevel(Racer& r) {
  if (r.Out()) return;  // nothing left to take
  for (;;) {
    int& part = r.parts[static_cast<size_t>(talk_.Random(kParts))];
    if (part > 0) {
      --part;
      return;
    }
  }
}

void RaceMeeting::Wear(Racer& target, int levels) {
  while (levels > 0 && !target.Out()) {
    RemoveLevel(target);
    --levels;
  }
}

void RaceMeeting::Act(int i, int action) {
  Racer& r = field_[i];
  const std::string who = "`%" + r.name;
  switch (action) {
    case 0: case 1: case 9: {
      const int n = Roll(talk_, r.speed) + 1;
      r.progress += n;
      talk_.ShowLower(who + "`3 makes a break for it! `$" + Commas(n) + "`3 steps!");
      return;
    }
    case 2: case 3: {
      const int n = Roll(talk_, 2 * r.speed) + 1;
      r.progress += n;
      talk_.ShowLower(who + "`3 makes a mad dash! `$" + Commas(n) + "`3 steps!");
      return;
    }
    case 8: {
      int n = Roll(talk_, r.power / 2) + 1;
      Racer& t = field_[OtherRacer(i)];
      if (t.progress <= n) n = t.progress - 1;  // it keeps a place of at least 1
      t.progress -= n;
      talk_.ShowLower(who + " `9shoots an ACID BLAST at `%" + t.name + "`9! Back `$" + Commas(n) + "`9 spaces!");
      return;
    }
    case 4: case 5: {
      Racer& t = field_[OtherRacer(i)];
      RemoveLevel(t);
      talk_.ShowLower(who + " `9radiates toward `%" + t.name + "`9! Stamina Lost!");
      return;
    }
    case 6: {
      Wear(r, Roll(talk_, r.power / 4) + 1);
      talk_.ShowLower(who + " `9decays a bit...");
      return;
    }
    case 7: {
      const int n = Roll(talk_, r.power / 3) + 1;
      Racer& t = field_[OtherRacer(i)];
      Wear(t, n);
      talk_.ShowLower("`@MASSIVE RADIATION! `%" + t.name + " `9loses `$" + Commas(n) + "`9 stamina!");
      return;
    }
    default: return;
  }
}

}  // namespace kiv::games
