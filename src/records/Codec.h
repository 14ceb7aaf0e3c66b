/*
 * Passes a visitor through a record's Fields description: one visitor fills members from bytes,
 * one lays members into bytes, and one picks out a single member. The field names are ignored;
 * offsets, widths and member pointers do the work. The visitors check no bounds themselves, so
 * decode and encode rest on the compile-time layout check and the fixed-size spans.
 */
#pragma once
// Decode and encode of a record, driven by its field description (see
// records/Layout.h), and the read of a single field where a whole decode
// would cost more than the reader needs (a roster of 200 players).
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "records/Bytes.h"
#include "records/Layout.h"

namespace kiv::records {

template <class R>
struct FieldReader {
  const uint8_t* p;
  R& r;

  template <class T>
  void Number(const char*, size_t at, T R::*m) {
    r.*m = bytes::GetLe<T>(p + at);
  }
  void Text(const char*, size_t at, size_t declared, std::string R::*m) { r.*m = bytes::GetText(p + at, declared); }
  template <class T, size_t N>
  void Numbers(const char*, size_t at, size_t stride, size_t first, size_t last, std::array<T, N> R::*m) {
    // i is the array index, while i - first counts slots from the start of the table: cargo item
    // 3, with first 1 and stride 2 at offset 503, sits at 503 + 2 * 2 = 507.
    for (size_t i = first; i <= last; ++i) (r.*m)[i] = bytes::GetLe<T>(p + at + (i - first) * stride);
  }
  template <size_t N>
  void Texts(const char*, size_t at, size_t stride, size_t declared, size_t first, size_t last,
             std::array<std::string, N> R::*m) {
    for (size_t i = first; i <= last; ++i) (r.*m)[i] = bytes::GetText(p + at + (i - first) * stride, declared);
  }
};

template <class R>
struct FieldWriter {
  uint8_t* p;
  const R& r;

  template <class T>
  void Number(const char*, size_t at, T R::*m) {
    bytes::PutLe<T>(p + at, r.*m);
  }
  void Text(const char*, size_t at, size_t declared, std::string R::*m) { bytes::PutText(p + at, declared, r.*m); }
  template <class T, size_t N>
  void Numbers(const char*, size_t at, size_t stride, size_t first, size_t last, std::array<T, N> R::*m) {
    for (size_t i = first; i <= last; ++i) bytes::PutLe<T>(p + at + (i - first) * stride, (r.*m)[i]);
  }
  template <size_t N>
  void Texts(const char*, size_t at, size_t stride, size_t declared, size_t first, size_t last,
             std::array<std::string, N> R::*m) {
    for (size_t i = first; i <= last; ++i) bytes::PutText(p + at + (i - first) * stride, declared, (r.*m)[i]);
  }
};

template <class R>
R DecodeRecord(std::span<const uint8_t, R::kSize> b) {
  static_assert(LayoutSound<R>());
  R r;
  // The image keeps all the bytes, including those the fields also name.
  if constexpr (CarriesRaw<R>) std::copy(b.begin(), b.end(), r.raw.begin());
  FieldReader<R> v{b.data(), r};
  R::Fields(v);
  return r;
}

template <class R>
void EncodeRecord(const R& r, std::span<uint8_t, R::kSize> b) {
  static_assert(LayoutSound<R>());
  // Has to come before the fields are written. PutText compares each text with what the slot
  // already holds and leaves the tail behind a shorter one, so both depend on the record's own
  // bytes being in b by then.
  if constexpr (CarriesRaw<R>) std::copy(r.raw.begin(), r.raw.end(), b.begin());
  FieldWriter<R> v{b.data(), r};
  R::Fields(v);
}

// Takes one field out of a record's bytes: the one whose member is `m`.
template <class R, class T>
class FieldPicker {
 public:
  FieldPicker(const uint8_t* p, T R::*m) : p_(p), m_(m) {}
  T value{};

  template <class U>
  void Number(const char*, size_t at, U R::*m) {
    // Pointers to members of different types can't be compared, so the type is tested at compile
    // time first; the pointer then tells fields of the same type apart.
    if constexpr (std::is_same_v<U, T>)
      if (m == m_) value = bytes::GetLe<T>(p_ + at);
  }
  void Text(const char*, size_t at, size_t declared, std::string R::*m) {
    if constexpr (std::is_same_v<T, std::string>)
      if (m == m_) value = bytes::GetText(p_ + at, declared);
  }
  // Tables are passed over: only a single number or text can be picked.
  template <class M>
  void Numbers(const char*, size_t, size_t, size_t, size_t, M) {}
  template <class M>
  void Texts(const char*, size_t, size_t, size_t, size_t, size_t, M) {}

 private:
  const uint8_t* p_;
  T R::*m_;
};

// Visits the whole description but decodes just the matching field. A member that Fields doesn't
// hand over as a number or text gives a value-initialized T.
template <class R, class T>
T ReadField(std::span<const uint8_t, R::kSize> b, T R::*m) {
  FieldPicker<R, T> v(b.data(), m);
  R::Fields(v);
  return v.value;
}

}  // namespace kiv::records
