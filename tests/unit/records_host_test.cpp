/*
 * Checks that player, game and planet records decode from and encode to the host game's byte
 * layout. The tests fill a Bytes array at literal offsets, run Decode and compare the named
 * members; most then run Encode, some after changing members, and compare the bytes. With the
 * offsets written out here, a checked field that moves in the header fails a test instead of
 * moving both sides together. Encode must also hand back bytes that belong to no named member, so
 * a round trip keeps the rest of the host's data.
 */
#include <gtest/gtest.h>

#include <functional>

#include "records/HostRecords.h"

using namespace kiv::records;

namespace {

// Stores the low byte first, whatever the byte order of the machine running the test. A negative
// value goes out in two's complement: -2 at width 2 becomes FE FF.
void Le(uint8_t* p, int64_t v, int width) {
  for (int i = 0; i < width; ++i) p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

struct IntField {
  const char* name;
  size_t offset;
  int width;
  int64_t value;  // chosen so every byte of the field differs
  // Widens the member to int64_t, so one comparison serves fields of 1, 2 and 4 bytes.
  std::function<int64_t(const PlayerRecord&)> get;
};

// Offsets written out as the host game's file has them, not taken from the header.
const std::vector<IntField>& PlayerIntFields() {
  // The two cargo rows pin the array's step as well as its start: from item 1 at 503 to item 40 at
  // 581 is 39 steps of 2 bytes.
  static const std::vector<IntField> t = {
      {"ShieldPower", 390, 4, -123456789, [](auto& r) { return r.shieldPower; }},
      {"Location", 394, 2, 0x1234, [](auto& r) { return r.location; }},
      {"Fighters", 398, 4, 0x01020304, [](auto& r) { return r.fighters; }},
      {"CargoSpaces", 402, 4, 0x05060708, [](auto& r) { return r.cargoSpaces; }},
      {"ReactorUnits", 406, 4, 0x090A0B0C, [](auto& r) { return r.reactorUnits; }},
      {"HyperJumpPower", 410, 4, 0x0D0E0F10, [](auto& r) { return r.hyperJumpPower; }},
      {"Sex", 423, 1, 0xA1, [](auto& r) { return r.sex; }},
      {"Money", 424, 4, -2000000000, [](auto& r) { return r.money; }},
      {"Bank", 428, 4, 0x7FFFFFFF, [](auto& r) { return r.bank; }},
      {"Experience", 432, 4, 0x11223344, [](auto& r) { return r.experience; }},
      {"TacticalRating", 462, 1, '7', [](auto& r) { return r.tacticalRating; }},
      {"Cargo[1]", 503, 2, -2, [](auto& r) { return r.cargo[1]; }},
      {"Cargo[40]", 581, 2, 0x4321, [](auto& r) { return r.cargo[40]; }},
      {"Cartel", 610, 2, 0x0A0B, [](auto& r) { return r.cartel; }},
      {"Organization", 665, 1, 2, [](auto& r) { return r.organization; }},
      {"InPod", 667, 1, 1, [](auto& r) { return r.inPod; }},
      {"TorpedoBays", 668, 1, 0xB2, [](auto& r) { return r.torpedoBays; }},
      {"Dead", 673, 1, 0xC3, [](auto& r) { return r.dead; }},
      {"Eye", 674, 1, 0xD4, [](auto& r) { return r.eye; }},
  };
  return t;
}

// Gives the value a field of this width should read back as: single bytes are unsigned, wider
// fields signed. So 0xA1 at width 1 is expected as 161, not -95, while -2 at width 2 stays -2.
int64_t Signed(int64_t v, int width) {
  if (width == 1) return static_cast<uint8_t>(v);
  if (width == 2) return static_cast<int16_t>(v);
  return static_cast<int32_t>(v);
}

}  // namespace

TEST(PlayerRecord, EveryFieldReadsFromItsOffset) {
  for (const auto& f : PlayerIntFields()) {
    // A fresh zeroed record for each field, so a value read from a wrong offset cannot be left
    // over from the field before.
    PlayerRecord::Bytes b{};
    Le(b.data() + f.offset, f.value, f.width);
    auto r = PlayerRecord::Decode(b);
    EXPECT_EQ(f.get(r), Signed(f.value, f.width)) << f.name;
  }
  struct TextField {
    size_t offset;
    std::function<std::string(const PlayerRecord&)> get;
  };
  const TextField texts[] = {{0, [](auto& r) { return r.name; }},
                             {52, [](auto& r) { return r.shipName; }},
                             {78, [](auto& r) { return r.scienceOfficer; }},
                             {104, [](auto& r) { return r.weaponEngineer; }},
                             {464, [](auto& r) { return r.shipModel; }}};
  for (const auto& t : texts) {
    PlayerRecord::Bytes b{};
    // A text is a length byte followed by its characters; 25 fills the slot, so the last letter,
    // Y, sits at offset + 25.
    b[t.offset] = 25;
    for (int i = 1; i <= 25; ++i) b[t.offset + i] = static_cast<uint8_t>('A' + i - 1);
    EXPECT_EQ(t.get(PlayerRecord::Decode(b)), "ABCDEFGHIJKLMNOPQRSTUVWXY") << t.offset;
  }
}

TEST(PlayerRecord, WritesBackUnnamedBytesUnchangedAndFieldsInPlace) {
  PlayerRecord::Bytes in{};
  // A varied pattern shows up bytes that are zeroed or moved. It also puts 111 in the ship name's
  // length byte at 52, more than its 25 characters, and an untouched record must still give that
  // 111 back.
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i * 7 + 3);
  auto r = PlayerRecord::Decode(in);
  EXPECT_EQ(r.Encode(), in);  // an untouched record is the same bytes

  r.money = 1000;
  r.cargo[40] = -1;
  r.name = "Ana";
  auto out = r.Encode();
  for (size_t i = 0; i < out.size(); ++i) {
    // Only the length byte and three letters of the name may change; bytes 4 and up keep their old
    // content, though the new text is shorter than the slot.
    bool money = i >= 424 && i < 428, cargo = i == 581 || i == 582, name = i < 4;
    if (!money && !cargo && !name) {
      ASSERT_EQ(out[i], in[i]) << "byte " << i;
    }
  }
  // 1000 is 0x3E8, so the low byte E8 comes first and 03 second.
  EXPECT_EQ(out[424], 0xE8);
  EXPECT_EQ(out[425], 0x03);
  EXPECT_EQ(out[426], 0);
  EXPECT_EQ(out[581], 0xFF);
  EXPECT_EQ(out[582], 0xFF);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(std::string(out.begin() + 1, out.begin() + 4), "Ana");
}

TEST(PlayerRecord, TextsAreCutToTheirSlot) {
  PlayerRecord::Bytes in{};
  in[52] = 200;  // a length beyond the slot reads as the slot
  for (int i = 1; i <= 25; ++i) in[52 + i] = 'x';
  // The ship name's slot is 52 to 77, so 78 is the first byte an uncut 40-character name would
  // overwrite.
  in[78] = 'K';  // must survive the overlong name below
  auto r = PlayerRecord::Decode(in);
  EXPECT_EQ(r.shipName, std::string(25, 'x'));
  r.shipName = std::string(40, 'y');
  auto out = r.Encode();
  EXPECT_EQ(out[52], 25);
  EXPECT_EQ(out[78], 'K');
}

TEST(GameRecord, CargoTableAndBankLimitAtTheirOffsets) {
  GameRecord::Bytes b{};
  Le(b.data() + 199, 5000000, 4);
  // item 1 name at 660, flag at 690; item 40 name at 1986, flag at 2016
  b[660] = 4;
  std::copy_n("Ore!", 4, b.begin() + 661);
  Le(b.data() + 690, 1, 4);
  b[1986] = 29;
  std::fill_n(b.begin() + 1987, 29, 'z');
  // Each item takes 34 bytes: a length byte, 29 characters and a 4-byte flag. Item 40 is 39 items
  // after item 1, so its flag is at 690 + 39 * 34 = 2016.
  Le(b.data() + 2016, -7, 4);
  auto g = GameRecord::Decode(b);
  EXPECT_EQ(g.maxBank, 5000000);
  EXPECT_EQ(g.cargoItemName[1], "Ore!");
  EXPECT_EQ(g.cargoItemFlag[1], 1);
  EXPECT_EQ(g.cargoItemName[40], std::string(29, 'z'));
  EXPECT_EQ(g.cargoItemFlag[40], -7);
  EXPECT_EQ(g.Encode(), b);
}

TEST(PlanetRecord, NameAtStartRestKept) {
  PlanetRecord::Bytes b{};
  b[0] = 5;
  std::copy_n("Varno", 5, b.begin() + 1);
  b[2268] = 0x5A;
  auto p = PlanetRecord::Decode(b);
  EXPECT_EQ(p.name, "Varno");
  // Five characters over the 30 the slot holds, so the length byte must come out as 30, not 35.
  p.name = std::string(35, 'q');
  auto out = p.Encode();
  EXPECT_EQ(out[0], 30);
  EXPECT_EQ(out[2268], 0x5A);
}
