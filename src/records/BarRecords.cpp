/*
 * Turns the bar's whole files into tables of records and back, through one pair of templates that
 * treat a file as equal-sized records laid end to end. Each record's bytes go through the
 * field-driven codec, and the functions at the bottom only fix the record type, file size and
 * count.
 */
#include "records/BarRecords.h"

#include "records/Codec.h"

namespace kiv::records {

namespace {

// Record k is read from byte (k - 1) * kSize, so chicken 3 starts at 2 * 266 = 532. Element 0
// stays default-made.
template <class Rec, size_t N, size_t Count>
std::array<Rec, Count + 1> DecodeAll(std::span<const uint8_t, N> b) {
  // A file size that doesn't match the record count fails to compile, which keeps the fixed-size
  // spans below inside b.
  static_assert(N == Rec::kSize * Count);
  std::array<Rec, Count + 1> out{};
  for (size_t k = 1; k <= Count; ++k)
    out[k] = Rec::Decode(std::span<const uint8_t, Rec::kSize>(b.data() + (k - 1) * Rec::kSize, Rec::kSize));
  return out;
}

// Skips recs[0], so nine characters give exactly 9 * 515 = 4635 bytes.
template <class Rec, size_t Count>
std::vector<uint8_t> EncodeAll(const std::array<Rec, Count + 1>& recs) {
  std::vector<uint8_t> out(Rec::kSize * Count);
  for (size_t k = 1; k <= Count; ++k)
    recs[k].Encode(std::span<uint8_t, Rec::kSize>(out.data() + (k - 1) * Rec::kSize, Rec::kSize));
  return out;
}

}  // namespace

BarCharacter BarCharacter::Decode(std::span<const uint8_t, kSize> b) { return DecodeRecord<BarCharacter>(b); }
void BarCharacter::Encode(std::span<uint8_t, kSize> b) const { EncodeRecord(*this, b); }

ChickenRecord ChickenRecord::Decode(std::span<const uint8_t, kSize> b) { return DecodeRecord<ChickenRecord>(b); }
void ChickenRecord::Encode(std::span<uint8_t, kSize> b) const { EncodeRecord(*this, b); }

BarPlayerRecord BarPlayerRecord::Decode(std::span<const uint8_t, kSize> b) {
  return DecodeRecord<BarPlayerRecord>(b);
}
// With no byte image to start from, the fields alone fill the record: 2 + 4 + 9 + 18 + 18 = 51
// bytes.
void BarPlayerRecord::Encode(std::span<uint8_t, kSize> b) const { EncodeRecord(*this, b); }

Characters DecodeCharacters(std::span<const uint8_t, kBarFileSize> b) {
  return DecodeAll<BarCharacter, kBarFileSize, kCharacters>(b);
}
std::vector<uint8_t> EncodeCharacters(const Characters& c) { return EncodeAll<BarCharacter, kCharacters>(c); }
Chickens DecodeChickens(std::span<const uint8_t, kChickenFileSize> b) {
  return DecodeAll<ChickenRecord, kChickenFileSize, kChickens>(b);
}
std::vector<uint8_t> EncodeChickens(const Chickens& c) { return EncodeAll<ChickenRecord, kChickens>(c); }
PlayerTable DecodePlayers(std::span<const uint8_t, kPlayerFileSize> b) {
  return DecodeAll<BarPlayerRecord, kPlayerFileSize, kMaxPlayers>(b);
}
std::vector<uint8_t> EncodePlayers(const PlayerTable& t) { return EncodeAll<BarPlayerRecord, kMaxPlayers>(t); }

}  // namespace kiv::records
