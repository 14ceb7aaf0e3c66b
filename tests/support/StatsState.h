#pragma once
// A bar's state folder and a host world on disk for kivstat: the bar's
// three tables and TRADER.DAT and time.dat, written from records.
#include <string>
#include <vector>

#include "records/BarRecords.h"
#include "records/HostRecords.h"
#include "support/TempFolder.h"

namespace kiv::test {

struct StatsState {
  records::Characters characters{};
  records::Chickens chickens{};
  records::PlayerTable players{};
  std::vector<records::PlayerRecord> traders;  // player n at n - 1
  int16_t day = 12;

  StatsState() {
    for (int k = 1; k <= records::kCharacters; ++k) characters[k].name = "Regular" + std::to_string(k);
    const char* names[] = {"Boris", "Vera", "Ada", "Cleo", "Dot", "Egg Zero", "Fowl Play", "Gus", "Hen Solo", "Ivy"};
    for (int k = 1; k <= records::kChickens; ++k) {
      auto& c = chickens[k];
      c.name = names[k - 1];
      c.speed = static_cast<int16_t>(k % 7 + 1);
      c.power = static_cast<int16_t>(k % 5 + 2);
      c.stamina = static_cast<int16_t>(k % 4);
    }
  }
  // A player of TRADER.DAT; a visitor today when `seconds` is given.
  void Player(int n, const std::string& name, bool inPod = false) {
    if (traders.size() < static_cast<size_t>(n)) traders.resize(static_cast<size_t>(n));
    traders[static_cast<size_t>(n - 1)].name = name;
    traders[static_cast<size_t>(n - 1)].inPod = inPod ? 1 : 0;
  }
  void Visit(int n, int32_t seconds, int16_t dayStamp) {
    players[n].dayStamp = dayStamp;
    players[n].secondsLeft = seconds;
  }

  static std::string Bytes(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }
  void Write(const TempFolder& state, const TempFolder& world, bool withPlayers = true) const {
    state.Put("kivbar.dat", Bytes(records::EncodeCharacters(characters)));
    state.Put("kivmcr.dat", Bytes(records::EncodeChickens(chickens)));
    if (withPlayers) state.Put("kivplay.dat", Bytes(records::EncodePlayers(players)));
    std::string trader;
    for (const auto& t : traders) {
      const auto b = t.Encode();
      trader.append(b.begin(), b.end());
    }
    world.Put("TRADER.DAT", trader);
    world.Put("time.dat", std::to_string(day) + "\r\n");
  }
};

}  // namespace kiv::test
