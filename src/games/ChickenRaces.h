#pragma once
// One visit to the chicken track: the field of four, the menu, the bet, the
// embodied chicken and the race.
#include <array>
#include <cstdint>
#include <string>

#include "games/RaceField.h"

namespace kiv::bar {
class Dialogue;
class GameScreen;
class Ledger;
}

namespace kiv::games {

class RaceMeeting {
 public:
  RaceMeeting(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen)
      : talk_(talk), books_(books), screen_(screen) {}

  void Visit();

  // The pieces, for tests.
  void PickRacers();
  void Race();
  std::array<Racer, kRacers + 1>& Field() { return field_; }
  int embodied = 0;  // the racer the player steers, 0 for none
  int Winner() const { return winner_; }

 private:
  // The menu's entries.
  void Stats();
  void WhosUpNext();
  void Embody();
  void Bet();
  int ChooseRacer();  // 1..4, or 0 after "not racing"

  // The race.
  void DrawTrack();
  void DrawRacers();
  void DrawFigure(int k);
  void DrawMarker(int k, int column);
  int OutCount() const;
  int Turn(int i);  // the winner once racer i reaches the finish, else 0
  int ChooseAction(int i);
  void Act(int i, int action);
  int OtherRacer(int i);
  void RemoveLevel(Racer& r);
  void Wear(Racer& target, int levels);
  void EndRace();

  bar::Dialogue& talk_;
  bar::Ledger& books_;
  bar::GameScreen& screen_;
  std::array<Racer, kRacers + 1> field_{};
  std::array<bool, kRacers + 1> signDrawn_{};
  std::array<int, kRacers + 1> markerCol_{};
  // The level each figure's part shows on the track, -1 before it is drawn:
  // a turn draws only what changed, which a slow line has time for.
  std::array<std::array<int, kParts>, kRacers + 1> shownLevel_{};
  int winner_ = 0;
};

}  // namespace kiv::games
