#pragma once
// The soak trials against one built kiv, each in the same world: a bar
// folder of its own (the program and its shipped files) and a host world of
// 200 players, one node per player.
#include <cstdint>
#include <random>
#include <string>

#include "host/Records.h"

namespace kiv::soak {

struct Counts {
  int trials = 0, failures = 0;
};

class Trials {
 public:
  // bin: the folder of the built kiv and its shipped files.
  Trials(const std::string& bin, uint32_t seed);

  int visitMs = 3000;   // the latest instant of an end during a visit
  int answerMs = 1000;  // how soon after a flood a key must be answered
  ~Trials();

  // Q, then a kill at a random instant around the save: every table whole,
  // every record the old one or the new one.
  Counts KillsAroundTheSave(int n);
  // A hang-up, SIGHUP or SIGTERM at a random instant of a visit: exit code
  // 0, the day merged, the caller's record written.
  Counts EndsDuringAVisit(int n);
  // A flood of random bytes, then a key that must be answered within 1 s.
  Counts Flood(int kilobytes);
  // Every node quits at the same moment; every node's day is kept.
  Counts NodesQuittingAtOnce(int nodes);

 private:
  struct Snapshot {
    std::string trader, play, chickens;
  };
  Snapshot Take() const;
  void FreshDay(int player);  // yesterday's stamp in kivplay.dat, a negative Money in TRADER.DAT
  bool DayMerged(int player) const;
  bool RecordWritten(int player) const;
  std::string Check(const Snapshot& before, int player) const;  // empty when sound
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  void Fail(Counts& c, const std::string& what);

  std::string root_, prog_, world_, kiv_;
  int16_t day_ = 1;
  std::mt19937 random_;
};

}  // namespace kiv::soak
