#pragma once
// A record's fields are described once, by a static member template
//
//   template <class V> static constexpr void Fields(V& v);
//
// that hands each field to the visitor with its name, where it sits and the
// member that holds it:
//
//   v.Number(name, at, &R::m)                       an integer of sizeof(m) bytes
//   v.Text(name, at, declared, &R::m)               a length byte and `declared` characters
//   v.Numbers(name, at, stride, first, last, &R::m) m[first..last], m[first] at `at`
//   v.Texts(name, at, stride, declared, first, last, &R::m)
//
// The decode and encode (records/Codec.h) and the layout check below all walk
// that one description. A record with a `raw` byte image keeps the bytes no
// field names; a record without one must name every byte.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace kiv::records {

template <class R>
concept CarriesRaw = requires(R r) { r.raw; };

// The bytes each field takes, gathered at compile time.
template <class R>
class LayoutSpans {
 public:
  struct Span {
    size_t at = 0, width = 0;
  };

  template <class T>
  constexpr void Number(const char*, size_t at, T R::*) {
    Add(at, sizeof(T));
  }
  constexpr void Text(const char*, size_t at, size_t declared, std::string R::*) { Add(at, declared + 1); }
  template <class T, size_t N>
  constexpr void Numbers(const char*, size_t at, size_t stride, size_t first, size_t last,
                         std::array<T, N> R::*) {
    Each(at, stride, first, last, N, sizeof(T));
  }
  template <size_t N>
  constexpr void Texts(const char*, size_t at, size_t stride, size_t declared, size_t first, size_t last,
                       std::array<std::string, N> R::*) {
    Each(at, stride, first, last, N, declared + 1);
  }

  // Every field inside the record and none over another.
  constexpr bool Sound() {
    if (bad_ || count_ == 0) return false;
    std::sort(spans_.begin(), spans_.begin() + count_, [](Span a, Span b) { return a.at < b.at; });
    for (size_t i = 0; i + 1 < count_; ++i)
      if (spans_[i].at + spans_[i].width > spans_[i + 1].at) return false;
    return spans_[count_ - 1].at + spans_[count_ - 1].width <= R::kSize;
  }
  constexpr size_t BytesNamed() const {
    size_t n = 0;
    for (size_t i = 0; i < count_; ++i) n += spans_[i].width;
    return n;
  }

 private:
  constexpr void Add(size_t at, size_t width) {
    if (count_ == spans_.size() || width == 0) {
      bad_ = true;
      return;
    }
    spans_[count_++] = {at, width};
  }
  constexpr void Each(size_t at, size_t stride, size_t first, size_t last, size_t n, size_t width) {
    if (last < first || last >= n || stride < width) {
      bad_ = true;
      return;
    }
    for (size_t i = first; i <= last; ++i) Add(at + (i - first) * stride, width);
  }

  std::array<Span, 256> spans_{};
  size_t count_ = 0;
  bool bad_ = false;
};

template <class R>
constexpr bool LayoutSound() {
  LayoutSpans<R> s;
  R::Fields(s);
  if (!s.Sound()) return false;
  // Without a byte image to carry them, unnamed bytes would be lost.
  if constexpr (!CarriesRaw<R>) return s.BytesNamed() == R::kSize;
  return true;
}

}  // namespace kiv::records
