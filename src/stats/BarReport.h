#pragma once
// Today's bar as the sysop's view shows it: the players with a bar day on
// the host's current day, and the chickens' table. Texts are as the files
// hold them (code page 437, colour codes and all); each renderer makes them
// safe for where it writes.
#include <cstdint>
#include <string>
#include <vector>

namespace kiv::stats {

struct QuestRow {
  std::string character;  // the regular's name from kivbar.dat
  int16_t state = 0;      // that regular's progress today, never 0 here
};

struct VisitorRow {
  int number = 0;    // the player's number in TRADER.DAT and kivplay.dat
  std::string name;  // from TRADER.DAT
  int32_t secondsLeft = 0;
  bool inPod = false;
  std::vector<QuestRow> quests;  // by character, 1 to 9
};

struct ChickenRow {
  std::string name;
  int16_t wins = 0, losses = 0;
  int32_t odds = 2;  // the race's payoff, odds to 1
  int16_t speed = 0, power = 0, stamina = 0;
};

struct BarReport {
  std::string barName = "The Kiv";
  std::string date;  // when the report was made: "2026-12-26 02:30"
  int16_t hostDay = 0;
  std::vector<VisitorRow> visitors;  // by player number
  std::vector<ChickenRow> chickens;  // most wins first
};

}  // namespace kiv::stats
