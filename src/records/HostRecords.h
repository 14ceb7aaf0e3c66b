#pragma once
// The host game's binary records, each read and written whole as its exact
// byte image: decode takes the named fields out of the bytes and keeps every
// byte in `raw`; encode starts from `raw` and lays the named fields over it,
// so bytes the bar has no name for go back exactly as they came.
//
// Tables that the host game numbers from 1 (cargo item types) are arrays with
// one spare element so that the item number is the index; element 0 is never
// stored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "records/Layout.h"

namespace kiv::records {

inline constexpr int kMaxPlayers = 200;  // TRADER.DAT's players, and the bar's day table
inline constexpr int kMaxPlanets = 100;  // the planets the bar and the installer read
inline constexpr int kCargoTypes = 40;

struct PlayerRecord {
  static constexpr size_t kSize = 689;
  using Bytes = std::array<uint8_t, kSize>;
  static constexpr size_t kNameSize = 25;

  std::string name, shipName, scienceOfficer, weaponEngineer;
  int32_t shieldPower = 0;
  int16_t location = 0;
  int32_t fighters = 0, cargoSpaces = 0, reactorUnits = 0, hyperJumpPower = 0;
  uint8_t sex = 0;  // not 0 = male
  int32_t money = 0, bank = 0, experience = 0;
  char tacticalRating = '0';
  std::string shipModel;
  std::array<int16_t, kCargoTypes + 1> cargo{};  // Cargo[1..40]
  int16_t cartel = 0;
  uint8_t organization = 0;  // 0 Neutral, 1 The Alliance, 2+ Maraken
  uint8_t inPod = 0, torpedoBays = 0, dead = 0, eye = 0;

  Bytes raw{};

  template <class V>
  static constexpr void Fields(V& v) {
    using R = PlayerRecord;
    v.Text("Name", 0, kNameSize, &R::name);
    v.Text("ShipName", 52, kNameSize, &R::shipName);
    v.Text("ScienceOfficer", 78, kNameSize, &R::scienceOfficer);
    v.Text("WeaponEngineer", 104, kNameSize, &R::weaponEngineer);
    v.Number("ShieldPower", 390, &R::shieldPower);
    v.Number("Location", 394, &R::location);
    v.Number("Fighters", 398, &R::fighters);
    v.Number("CargoSpaces", 402, &R::cargoSpaces);
    v.Number("ReactorUnits", 406, &R::reactorUnits);
    v.Number("HyperJumpPower", 410, &R::hyperJumpPower);
    v.Number("Sex", 423, &R::sex);
    v.Number("Money", 424, &R::money);
    v.Number("Bank", 428, &R::bank);
    v.Number("Experience", 432, &R::experience);
    v.Number("TacticalRating", 462, &R::tacticalRating);
    v.Text("ShipModel", 464, kNameSize, &R::shipModel);
    v.Numbers("Cargo", 503, 2, 1, kCargoTypes, &R::cargo);
    v.Number("Cartel", 610, &R::cartel);
    v.Number("Organization", 665, &R::organization);
    v.Number("InPod", 667, &R::inPod);
    v.Number("TorpedoBays", 668, &R::torpedoBays);
    v.Number("Dead", 673, &R::dead);
    v.Number("Eye", 674, &R::eye);
  }

  static PlayerRecord Decode(std::span<const uint8_t, kSize> b);
  void Encode(std::span<uint8_t, kSize> b) const;
  Bytes Encode() const;
};

struct GameRecord {
  static constexpr size_t kSize = 2020;
  using Bytes = std::array<uint8_t, kSize>;
  static constexpr size_t kItemNameSize = 29;  // a 30-byte slot
  static constexpr size_t kItemStride = 34;    // an item's name and flag

  int32_t maxBank = 0;
  std::array<std::string, kCargoTypes + 1> cargoItemName{};  // [1..40]
  std::array<int32_t, kCargoTypes + 1> cargoItemFlag{};     // [1..40]; 0 = takes cargo space

  Bytes raw{};

  template <class V>
  static constexpr void Fields(V& v) {
    using R = GameRecord;
    v.Number("MaxBank", 199, &R::maxBank);
    v.Texts("CargoItemName", 660, kItemStride, kItemNameSize, 1, kCargoTypes, &R::cargoItemName);
    v.Numbers("CargoItemFlag", 690, kItemStride, 1, kCargoTypes, &R::cargoItemFlag);
  }

  static GameRecord Decode(std::span<const uint8_t, kSize> b);
  void Encode(std::span<uint8_t, kSize> b) const;
  Bytes Encode() const;
};

struct PlanetRecord {
  static constexpr size_t kSize = 2269;
  using Bytes = std::array<uint8_t, kSize>;
  static constexpr size_t kNameSize = 30;
  static constexpr size_t kPlaces = 20;  // the planet's IGM places

  std::string name;
  std::array<uint8_t, kPlaces> places{};  // 0 = free
  uint8_t deleted = 0;

  Bytes raw{};

  template <class V>
  static constexpr void Fields(V& v) {
    using R = PlanetRecord;
    v.Text("Name", 0, kNameSize, &R::name);
    v.Numbers("Places", 1191, 1, 0, kPlaces - 1, &R::places);
    v.Number("Deleted", 1874, &R::deleted);
  }

  static PlanetRecord Decode(std::span<const uint8_t, kSize> b);
  void Encode(std::span<uint8_t, kSize> b) const;
  Bytes Encode() const;
};

// A record of SHIP.DAT; the bar only checks that the file is there.
struct ShipRecord {
  static constexpr size_t kSize = 146;
  std::array<uint8_t, kSize> raw{};
};

// The host game's file layout: a field past the end of its record, or over
// another, is a layout error caught here rather than at run time.
static_assert(LayoutSound<PlayerRecord>());
static_assert(LayoutSound<GameRecord>());
static_assert(LayoutSound<PlanetRecord>());

}  // namespace kiv::records
