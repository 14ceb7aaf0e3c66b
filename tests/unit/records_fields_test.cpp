// Every field of every record at its place, written back at its width: each
// table below spells out the file layouts by hand (not taken from the
// records' own description), and each field is set to the extremes of its
// type, encoded, and the bytes checked one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "records/BarRecords.h"
#include "records/Codec.h"
#include "records/HostRecords.h"

using namespace kiv::records;

namespace {

// Char is kept apart from U8 because its range follows the platform's plain char, which may be
// signed.
enum class Kind { I32, I16, U8, Char, Text };

// One row of a layout table. A number row fills setNumber and getNumber and leaves text null; a
// text row does the reverse, so kind must be checked before any of the three is called.
template <class R>
struct Field {
  std::string name;
  size_t at;
  Kind kind;
  size_t declared = 0;  // a text's characters
  std::function<void(R&, int64_t)> setNumber;
  std::function<int64_t(const R&)> getNumber;
  std::function<std::string&(R&)> text;  // a text field's member
};

// Bytes the field takes in the record. A text has a length byte ahead of its characters, so 25
// declared characters take 26 bytes; for the number kinds declared is ignored.
size_t Width(Kind k, size_t declared) {
  switch (k) {
    case Kind::I32: return 4;
    case Kind::I16: return 2;
    case Kind::U8:
    case Kind::Char: return 1;
    case Kind::Text: return declared + 1;
  }
  return 0;
}

std::vector<int64_t> Extremes(Kind k) {
  switch (k) {
    // The last value has four different bytes, so a wrong byte order shows: it must be stored as
    // 04 03 02 01.
    case Kind::I32: return {INT32_MIN, INT32_MAX, -1, 0, 0x01020304};
    case Kind::I16: return {INT16_MIN, INT16_MAX, -1, 0, 0x0102};
    case Kind::U8: return {0, 255, 1};
    case Kind::Char: return {CHAR_MIN, CHAR_MAX, '7'};
    case Kind::Text: return {};
  }
  return {};
}

// ref maps a record to a reference to its member. It has to be a generic lambda, because the
// setter calls it with a mutable record and the getter with a const one. The setter casts to the
// member's own type, so values must fit that type, as those from Extremes do.
template <class R, class Ref>
Field<R> Num(std::string name, size_t at, Kind kind, Ref ref) {
  // The initialisers go by position and must follow the order of Field's members.
  return {std::move(name), at, kind, 0,
          [ref](R& r, int64_t v) { ref(r) = static_cast<std::remove_reference_t<decltype(ref(r))>>(v); },
          [ref](const R& r) { return static_cast<int64_t>(ref(r)); }, nullptr};
}

template <class R, class Ref>
Field<R> Txt(std::string name, size_t at, size_t declared, Ref ref) {
  return {std::move(name), at, Kind::Text, declared, nullptr, nullptr, ref};
}

// Elements first..last of an array field, element i at at + (i - first) * stride.
template <class R, class Make>
void Each(std::vector<Field<R>>& t, const std::string& name, size_t at, size_t stride, int first, int last,
          Make make) {
  // The element number goes into the name in brackets, which TableNames later cuts off. Cargo[40],
  // with first 1 and stride 2, lands at 503 + 39 * 2 = 581.
  for (int i = first; i <= last; ++i)
    t.push_back(make(name + "[" + std::to_string(i) + "]", at + static_cast<size_t>(i - first) * stride, i));
}
template <class R, class Ref>
void EachNum(std::vector<Field<R>>& t, const std::string& name, size_t at, size_t stride, Kind kind, int first,
             int last, Ref ref) {
  Each<R>(t, name, at, stride, first, last, [&](std::string n, size_t a, int i) {
    // ref and i are captured by value because the stored functions outlive this loop. The auto&
    // return type hands back the element itself and not a copy, so that the setter can write to
    // it.
    return Num<R>(std::move(n), a, kind, [ref, i](auto& r) -> auto& { return ref(r)[i]; });
  });
}
template <class R, class Ref>
void EachText(std::vector<Field<R>>& t, const std::string& name, size_t at, size_t stride, size_t declared,
              int first, int last, Ref ref) {
  Each<R>(t, name, at, stride, first, last, [&](std::string n, size_t a, int i) {
    return Txt<R>(std::move(n), a, declared, [ref, i](auto& r) -> auto& { return ref(r)[i]; });
  });
}

// Fills a record image with bytes that tell their position: 3, 10, 17 and so on, wrapping from 255
// at byte 36 to 6 at byte 37. As 7 is odd, a value comes back only after 256 bytes, so data read
// from or written to a nearby wrong place shows up.
template <class R>
typename R::Bytes Pattern() {
  typename R::Bytes b{};
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
  return b;
}

// Writes the low width bytes of v, lowest first. The cast to unsigned keeps the two's complement
// bits of a negative value: -2 at width 2 becomes FE FF.
void Le(uint8_t* p, int64_t v, size_t width) {
  for (size_t i = 0; i < width; ++i) p[i] = static_cast<uint8_t>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
}

// The record's own description of its fields: names and element counts.
template <class R>
struct Names {
  // Filled when a record's Fields function calls the methods below, once per field or array.
  // Offsets are ignored here; wrong ones are caught by the byte comparisons in CheckNumber and
  // CheckText.
  std::map<std::string, size_t> counts;
  template <class T>
  void Number(const char* n, size_t, T R::*) { counts[n] = 1; }
  void Text(const char* n, size_t, size_t, std::string R::*) { counts[n] = 1; }
  // Both ends are included, so elements 1 to 40 count as 40.
  template <class M>
  void Numbers(const char* n, size_t, size_t, size_t first, size_t last, M) { counts[n] = last - first + 1; }
  template <class M>
  void Texts(const char* n, size_t, size_t, size_t, size_t first, size_t last, M) { counts[n] = last - first + 1; }
};

// Folds the rows of an array back into one name with a count, to match Names: Cargo[1] to
// Cargo[40] become Cargo with 40. A name without a bracket is kept whole, since find then returns
// npos.
template <class R>
std::map<std::string, size_t> TableNames(const std::vector<Field<R>>& t) {
  std::map<std::string, size_t> counts;
  for (const auto& f : t) ++counts[f.name.substr(0, f.name.find('['))];
  return counts;
}

// Sets the field to each value, encodes and compares every byte of the record
// with what the layout says; then decodes the bytes back.
template <class R>
void CheckNumber(const Field<R>& f) {
  const size_t w = Width(f.kind, 0);
  for (int64_t v : Extremes(f.kind)) {
    // Starting from a patterned image instead of an empty record lets the comparison also catch an
    // encode that disturbs other fields.
    const auto in = Pattern<R>();
    R r = R::Decode(in);
    f.setNumber(r, v);
    typename R::Bytes out{};
    r.Encode(out);
    // Location set to -1 changes bytes 394 and 395 to FF; byte 396 and all others must keep the
    // pattern.
    auto expected = in;
    Le(expected.data() + f.at, v, w);
    // The assertion leaves this function at the first wrong byte, which avoids a flood of
    // messages; CheckRecord still goes on to the next field.
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], expected[i]) << f.name << " = " << v << ", byte " << i;
    EXPECT_EQ(f.getNumber(R::Decode(out)), v) << f.name;
  }
}

template <class R>
void CheckText(const Field<R>& f) {
  const std::string full(f.declared, 'Z');
  struct Case {
    std::string set, stored;
  };
  // The cases are a text that fills the slot, an empty one, one that is too long and is cut to the
  // declared size, and a short one.
  for (const Case& c : {Case{full, full}, Case{"", ""}, Case{full + "tail", full}, Case{"Ab", "Ab"}}) {
    const auto in = Pattern<R>();
    R r = R::Decode(in);
    f.text(r) = c.set;
    typename R::Bytes out{};
    r.Encode(out);
    auto expected = in;
    // A slot that already reads as the text is left as it was.
    const size_t held = std::min<size_t>(in[f.at], f.declared);
    if (std::string(in.begin() + f.at + 1, in.begin() + f.at + 1 + held) != c.stored) {
      expected[f.at] = static_cast<uint8_t>(c.stored.size());
      // Bytes after the new text are not cleared. "Ab" in Name sets bytes 0 to 2 to the length 2,
      // 'A' and 'b', while bytes 3 to 25 keep the pattern.
      std::copy(c.stored.begin(), c.stored.end(), expected.begin() + static_cast<long>(f.at) + 1);
    }
    for (size_t i = 0; i < out.size(); ++i)
      ASSERT_EQ(out[i], expected[i]) << f.name << " = \"" << c.set << "\", byte " << i;
    R back = R::Decode(out);
    EXPECT_EQ(f.text(back), c.stored) << f.name;
  }
}

// Comparing names first matters because a field missing from the hand-written table would
// otherwise go untested without notice.
template <class R>
void CheckRecord(const std::vector<Field<R>>& table) {
  Names<R> names;
  R::Fields(names);
  EXPECT_EQ(names.counts, TableNames(table)) << "the test's table and the record name different fields";
  const auto in = Pattern<R>();
  typename R::Bytes out{};
  // This covers bytes that no field names too, such as 26 to 51 of PlayerRecord, which the record
  // must carry through unchanged.
  R::Decode(in).Encode(out);
  EXPECT_EQ(out, in) << "an untouched record is the same bytes";
  for (const auto& f : table) {
    // The accessors of the other kind are null, and calling an empty std::function throws.
    if (f.kind == Kind::Text)
      CheckText(f);
    else
      CheckNumber(f);
  }
}

std::vector<Field<PlayerRecord>> PlayerFields() {
  using R = PlayerRecord;
  // Offsets are absolute and need not be contiguous: ShipName fills 52 to 77 and ScienceOfficer
  // follows at 78, but Location ends at 395 and Fighters starts at 398.
  std::vector<Field<R>> t = {
      Txt<R>("Name", 0, 25, [](auto& r) -> auto& { return r.name; }),
      Txt<R>("ShipName", 52, 25, [](auto& r) -> auto& { return r.shipName; }),
      Txt<R>("ScienceOfficer", 78, 25, [](auto& r) -> auto& { return r.scienceOfficer; }),
      Txt<R>("WeaponEngineer", 104, 25, [](auto& r) -> auto& { return r.weaponEngineer; }),
      Num<R>("ShieldPower", 390, Kind::I32, [](auto& r) -> auto& { return r.shieldPower; }),
      Num<R>("Location", 394, Kind::I16, [](auto& r) -> auto& { return r.location; }),
      Num<R>("Fighters", 398, Kind::I32, [](auto& r) -> auto& { return r.fighters; }),
      Num<R>("CargoSpaces", 402, Kind::I32, [](auto& r) -> auto& { return r.cargoSpaces; }),
      Num<R>("ReactorUnits", 406, Kind::I32, [](auto& r) -> auto& { return r.reactorUnits; }),
      Num<R>("HyperJumpPower", 410, Kind::I32, [](auto& r) -> auto& { return r.hyperJumpPower; }),
      Num<R>("Sex", 423, Kind::U8, [](auto& r) -> auto& { return r.sex; }),
      Num<R>("Money", 424, Kind::I32, [](auto& r) -> auto& { return r.money; }),
      Num<R>("Bank", 428, Kind::I32, [](auto& r) -> auto& { return r.bank; }),
      Num<R>("Experience", 432, Kind::I32, [](auto& r) -> auto& { return r.experience; }),
      Num<R>("TacticalRating", 462, Kind::Char, [](auto& r) -> auto& { return r.tacticalRating; }),
      Txt<R>("ShipModel", 464, 25, [](auto& r) -> auto& { return r.shipModel; }),
      Num<R>("Cartel", 610, Kind::I16, [](auto& r) -> auto& { return r.cartel; }),
      Num<R>("Organization", 665, Kind::U8, [](auto& r) -> auto& { return r.organization; }),
      Num<R>("InPod", 667, Kind::U8, [](auto& r) -> auto& { return r.inPod; }),
      Num<R>("TorpedoBays", 668, Kind::U8, [](auto& r) -> auto& { return r.torpedoBays; }),
      Num<R>("Dead", 673, Kind::U8, [](auto& r) -> auto& { return r.dead; }),
      Num<R>("Eye", 674, Kind::U8, [](auto& r) -> auto& { return r.eye; }),
  };
  EachNum<R>(t, "Cargo", 503, 2, Kind::I16, 1, 40, [](auto& r) -> auto& { return r.cargo; });
  return t;
}

std::vector<Field<GameRecord>> GameFields() {
  using R = GameRecord;
  std::vector<Field<R>> t = {Num<R>("MaxBank", 199, Kind::I32, [](auto& r) -> auto& { return r.maxBank; })};
  // Name and flag alternate in entries of 34 bytes: a name slot of 29 + 1 and a four-byte flag.
  // The first name fills 660 to 689, its flag 690 to 693, and the second name starts at 694.
  EachText<R>(t, "CargoItemName", 660, 34, 29, 1, 40, [](auto& r) -> auto& { return r.cargoItemName; });
  EachNum<R>(t, "CargoItemFlag", 690, 34, Kind::I32, 1, 40, [](auto& r) -> auto& { return r.cargoItemFlag; });
  return t;
}

std::vector<Field<PlanetRecord>> PlanetFields() {
  using R = PlanetRecord;
  std::vector<Field<R>> t = {Txt<R>("Name", 0, 30, [](auto& r) -> auto& { return r.name; }),
                             Num<R>("Deleted", 1874, Kind::U8, [](auto& r) -> auto& { return r.deleted; })};
  // These elements count from 0, unlike the other arrays here, so the twenty bytes run from 1191
  // to 1210.
  EachNum<R>(t, "Places", 1191, 1, Kind::U8, 0, 19, [](auto& r) -> auto& { return r.places; });
  return t;
}

std::vector<Field<BarCharacter>> CharacterFields() {
  using R = BarCharacter;
  // A declared length of 255 is the most one length byte can express; the slot takes 256 bytes,
  // which puts topicCount at 256.
  return {Txt<R>("name", 0, 255, [](auto& r) -> auto& { return r.name; }),
          Num<R>("topicCount", 256, Kind::I16, [](auto& r) -> auto& { return r.topicCount; }),
          Txt<R>("departureText", 258, 255, [](auto& r) -> auto& { return r.departureText; })};
}

std::vector<Field<ChickenRecord>> ChickenFields() {
  using R = ChickenRecord;
  return {Txt<R>("name", 0, 255, [](auto& r) -> auto& { return r.name; }),
          Num<R>("wins", 256, Kind::I16, [](auto& r) -> auto& { return r.wins; }),
          Num<R>("losses", 258, Kind::I16, [](auto& r) -> auto& { return r.losses; }),
          Num<R>("speed", 260, Kind::I16, [](auto& r) -> auto& { return r.speed; }),
          Num<R>("power", 262, Kind::I16, [](auto& r) -> auto& { return r.power; }),
          Num<R>("stamina", 264, Kind::I16, [](auto& r) -> auto& { return r.stamina; })};
}

std::vector<Field<BarPlayerRecord>> DayFields() {
  using R = BarPlayerRecord;
  std::vector<Field<R>> t = {Num<R>("dayStamp", 0, Kind::I16, [](auto& r) -> auto& { return r.dayStamp; }),
                             Num<R>("secondsLeft", 2, Kind::I32, [](auto& r) -> auto& { return r.secondsLeft; })};
  // The arrays are packed without padding: present fills 6 to 14, so the 16-bit topicOfDay starts
  // at the odd offset 15, and questState follows at 33.
  EachNum<R>(t, "present", 6, 1, Kind::U8, 1, 9, [](auto& r) -> auto& { return r.present; });
  EachNum<R>(t, "topicOfDay", 15, 2, Kind::I16, 1, 9, [](auto& r) -> auto& { return r.topicOfDay; });
  EachNum<R>(t, "questState", 33, 2, Kind::I16, 1, 9, [](auto& r) -> auto& { return r.questState; });
  return t;
}

}  // namespace

TEST(RecordFields, PlayerRecord) { CheckRecord(PlayerFields()); }
TEST(RecordFields, GameRecord) { CheckRecord(GameFields()); }
TEST(RecordFields, PlanetRecord) { CheckRecord(PlanetFields()); }
TEST(RecordFields, BarCharacter) { CheckRecord(CharacterFields()); }
TEST(RecordFields, ChickenRecord) { CheckRecord(ChickenFields()); }
TEST(RecordFields, BarPlayerRecord) { CheckRecord(DayFields()); }

TEST(RecordFields, OneFieldIsReadFromItsPlaceAlone) {
  auto b = Pattern<PlayerRecord>();
  b[0] = 3;
  std::copy_n("Ana", 3, b.begin() + 1);
  // A negative value shows that the 16-bit field is sign-extended when read alone.
  Le(b.data() + 394, -2, 2);
  Le(b.data() + 398, INT32_MIN, 4);
  // With its high bit set, this byte must read as 195 and not as a negative number.
  b[673] = 0xC3;
  EXPECT_EQ(ReadField(b, &PlayerRecord::name), "Ana");
  EXPECT_EQ(ReadField(b, &PlayerRecord::location), -2);
  EXPECT_EQ(ReadField(b, &PlayerRecord::fighters), INT32_MIN);
  EXPECT_EQ(ReadField(b, &PlayerRecord::dead), 0xC3);
  EXPECT_EQ(ReadField(b, &PlayerRecord::eye), b[674]);
  auto p = Pattern<PlanetRecord>();
  p[0] = 31;  // past the slot: reads as the slot
  // Only the slot's 30 characters, bytes 1 to 30, may come back, although the length byte says 31.
  EXPECT_EQ(ReadField(p, &PlanetRecord::name), std::string(p.begin() + 1, p.begin() + 31));
}

// The compile-time layout check refuses a field over another, one past the
// record's end, an array index past its array, and unnamed bytes in a record
// that has no byte image to carry them.
namespace bad {
// a takes bytes 0 to 3 and b takes 2 to 5, so they share 2 and 3. The raw image is present so that
// the unnamed bytes 6 and 7 are no reason to refuse.
struct Overlap {
  static constexpr size_t kSize = 8;
  int32_t a = 0, b = 0;
  std::array<uint8_t, kSize> raw{};
  template <class V>
  static constexpr void Fields(V& v) {
    v.Number("a", 0, &Overlap::a);
    v.Number("b", 2, &Overlap::b);
  }
};
// Four bytes from offset 5 reach byte 8, while the last one in the record is 7.
struct PastTheEnd {
  static constexpr size_t kSize = 8;
  int32_t a = 0;
  std::array<uint8_t, kSize> raw{};
  template <class V>
  static constexpr void Fields(V& v) {
    v.Number("a", 5, &PastTheEnd::a);
  }
};
// The three elements have indices 0 to 2, but the description names 1 to 3. Their six bytes fit
// the record, so it is the index that is wrong.
struct IndexPastArray {
  static constexpr size_t kSize = 8;
  std::array<int16_t, 3> a{};
  std::array<uint8_t, kSize> raw{};
  template <class V>
  static constexpr void Fields(V& v) {
    v.Numbers("a", 0, 2, 1, 3, &IndexPastArray::a);
  }
};
// Bytes 4 to 7 belong to no field, and without raw they would be lost between decoding and
// encoding.
struct Unnamed {
  static constexpr size_t kSize = 8;
  int32_t a = 0;
  template <class V>
  static constexpr void Fields(V& v) {
    v.Number("a", 0, &Unnamed::a);
  }
};
// The accepted counterpart: a fills 0 to 3, b[1] 4 to 5 and b[2] 6 to 7. Every byte is named, so
// no raw is needed, and b[0] simply has no place in the record.
struct Sound {
  static constexpr size_t kSize = 8;
  int32_t a = 0;
  std::array<int16_t, 3> b{};
  template <class V>
  static constexpr void Fields(V& v) {
    v.Number("a", 0, &Sound::a);
    v.Numbers("b", 4, 2, 1, 2, &Sound::b);
  }
};
// These run in the compiler, so a wrong verdict breaks the build instead of failing a test; Fields
// must stay constexpr for that.
static_assert(!LayoutSound<Overlap>());
static_assert(!LayoutSound<PastTheEnd>());
static_assert(!LayoutSound<IndexPastArray>());
static_assert(!LayoutSound<Unnamed>());
static_assert(LayoutSound<Sound>());
}  // namespace bad
