/*
 * Turns the bar's fixed-size file images into tables in memory and back. The public functions at
 * the end pick a record type and count, and two shared templates walk the image, handing each
 * record's slice to that type's own Decode or Encode. Tables count from 1 as the game's numbers
 * do, while the file has no record 0. No file is touched here; the caller supplies or receives the
 * whole image.
 */
#include "bar/BarRecords.h"

#include <algorithm>

namespace kiv::bar {

using namespace host::bytes;

namespace {
constexpr size_t kTextSize = 255;

// Record k starts at byte (k - 1) * kSize: with a Count of 10 the result has 11 entries, and entry
// 10 is read from 9 * kSize. Entry 0 keeps its default value.
template <class Rec, size_t N, size_t Count>
std::array<Rec, Count + 1> DecodeAll(std::span<const uint8_t, N> b) {
  // An image size that disagrees with the record layout stops the build, so the loop cannot run
  // past the span.
  static_assert(N == Rec::kSize * Count);
  std::array<Rec, Count + 1> out{};
  for (size_t k = 1; k <= Count; ++k) {
    out[k] = Rec::Decode(std::span<const uint8_t, Rec::kSize>(b.data() + (k - 1) * Rec::kSize,
                                                             Rec::kSize));
  }
  return out;
}

// Count must be named by the caller, as it cannot be deduced from Count + 1. Entry 0 is left out,
// so anything stored there is lost.
template <class Rec, size_t Count>
std::vector<uint8_t> EncodeAll(const std::array<Rec, Count + 1>& recs) {
  std::vector<uint8_t> out(Rec::kSize * Count);
  for (size_t k = 1; k <= Count; ++k) {
    recs[k].Encode(std::span<uint8_t, Rec::kSize>(out.data() + (k - 1) * Rec::kSize, Rec::kSize));
  }
  return out;
}
}  // namespace

BarCharacter BarCharacter::Decode(std::span<const uint8_t, kSize> b) {
  BarCharacter c;
  // Keeps the whole record, so bytes that no named field covers survive a later Encode.
  std::copy(b.begin(), b.end(), c.raw.begin());
  c.name = GetText(b.data() + Off::name, kTextSize);
  c.topicCount = GetI16(b.data() + Off::topicCount);
  c.departureText = GetText(b.data() + Off::departureText, kTextSize);
  return c;
}

void BarCharacter::Encode(std::span<uint8_t, kSize> b) const {
  // Must come before the fields: copied afterwards, the old bytes would overwrite changed values.
  std::copy(raw.begin(), raw.end(), b.begin());
  PutText(b.data() + Off::name, kTextSize, name);
  PutI16(b.data() + Off::topicCount, topicCount);
  PutText(b.data() + Off::departureText, kTextSize, departureText);
}

ChickenRecord ChickenRecord::Decode(std::span<const uint8_t, kSize> b) {
  ChickenRecord c;
  std::copy(b.begin(), b.end(), c.raw.begin());
  const uint8_t* p = b.data();
  c.name = GetText(p + Off::name, kTextSize);
  c.wins = GetI16(p + Off::wins);
  c.losses = GetI16(p + Off::losses);
  c.speed = GetI16(p + Off::speed);
  c.power = GetI16(p + Off::power);
  c.stamina = GetI16(p + Off::stamina);
  return c;
}

void ChickenRecord::Encode(std::span<uint8_t, kSize> b) const {
  std::copy(raw.begin(), raw.end(), b.begin());
  uint8_t* p = b.data();
  PutText(p + Off::name, kTextSize, name);
  PutI16(p + Off::wins, wins);
  PutI16(p + Off::losses, losses);
  PutI16(p + Off::speed, speed);
  PutI16(p + Off::power, power);
  PutI16(p + Off::stamina, stamina);
}

BarPlayerRecord BarPlayerRecord::Decode(std::span<const uint8_t, kSize> b) {
  BarPlayerRecord r;
  const uint8_t* p = b.data();
  r.dayStamp = GetI16(p + Off::dayStamp);
  r.secondsLeft = GetI32(p + Off::secondsLeft);
  // Slot 0 has no byte in the file and the loop starts at 1, so it is set here.
  r.present[0] = 0;
  for (int k = 1; k <= kCharacters; ++k) {
    r.present[k] = p[Off::present(k)];
    r.topicOfDay[k] = GetI16(p + Off::topicOfDay(k));
    r.questState[k] = GetI16(p + Off::questState(k));
  }
  return r;
}

// Unlike the other two records, this one keeps no raw copy: a byte outside the named fields stays
// as the span held it, which is zero when EncodeAll supplies the buffer.
void BarPlayerRecord::Encode(std::span<uint8_t, kSize> b) const {
  uint8_t* p = b.data();
  PutI16(p + Off::dayStamp, dayStamp);
  PutI32(p + Off::secondsLeft, secondsLeft);
  for (int k = 1; k <= kCharacters; ++k) {
    p[Off::present(k)] = present[k];
    PutI16(p + Off::topicOfDay(k), topicOfDay[k]);
    PutI16(p + Off::questState(k), questState[k]);
  }
}

Characters DecodeCharacters(std::span<const uint8_t, kBarFileSize> b) {
  return DecodeAll<BarCharacter, kBarFileSize, kCharacters>(b);
}
std::vector<uint8_t> EncodeCharacters(const Characters& c) {
  return EncodeAll<BarCharacter, kCharacters>(c);
}
Chickens DecodeChickens(std::span<const uint8_t, kChickenFileSize> b) {
  return DecodeAll<ChickenRecord, kChickenFileSize, kChickens>(b);
}
std::vector<uint8_t> EncodeChickens(const Chickens& c) {
  return EncodeAll<ChickenRecord, kChickens>(c);
}
PlayerTable DecodePlayers(std::span<const uint8_t, kPlayerFileSize> b) {
  return DecodeAll<BarPlayerRecord, kPlayerFileSize, kBarPlayers>(b);
}
std::vector<uint8_t> EncodePlayers(const PlayerTable& t) {
  return EncodeAll<BarPlayerRecord, kBarPlayers>(t);
}

}  // namespace kiv::bar
