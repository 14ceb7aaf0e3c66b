#pragma once
// The four racers of one visit to the chicken track: who they are, their
// body parts, the odds, and the record update after a race.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "bar/BarRecords.h"
#include "records/ChickenOdds.h"

namespace kiv::games {

constexpr int kRacers = 4;
constexpr int kParts = 6;  // head, left wing, body, right wing, left leg, right leg
constexpr int kFinish = 46;

struct Racer {
  int chicken = 0;  // 1..10 in kivmcr.dat
  std::string name;
  int16_t speed = 0, power = 0;
  int32_t bet = 0;
  int progress = 1;
  std::array<int, kParts> parts{};

  // Worn out: every part at 0. Worked out from the parts on every look, so
  // it can never lag behind a lowered level.
  bool Out() const;
};

// Payoff ratio to 1 for a record of wins and losses.
using records::OddsRatio;

using Draw = std::function<int(int)>;

// Four different chickens of the ten, drawn by number (two chickens of one
// name are still two chickens).
std::array<Racer, kRacers + 1> PickField(const bar::Chickens& chickens, const Draw& random);  // [1..4]

// The winner's chicken gains a win, the other three a loss each; the counts
// stop at the top of their range.
void RecordResult(bar::Chickens& chickens, const std::array<Racer, kRacers + 1>& field, int winner);

}  // namespace kiv::games
