/*
 * Builds, in one constructor run, the tables that carry a code page 437 byte to Unicode, back
 * again, and to UTF-8. The forward map is filled first, because the reverse table and the UTF-8
 * strings are both derived from it. Lookups afterwards only read: an index for a code, a binary
 * search for a character.
 */
#include "platform/Cp437.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>

namespace kiv::platform {
namespace {

// How a PC shows the codes that are control characters elsewhere.
constexpr char32_t kLowGlyphs[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
constexpr char32_t kHouse = U'\u2302';  // 127

char32_t Convert(iconv_t cd, uint8_t c) {
  char in[1] = {static_cast<char>(c)};
  unsigned char out[8] = {};
  char* ip = in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = 1, ol = sizeof out;
  // ol counts the bytes left of 8, so 4 means exactly one UCS-4 character was written.
  if (::iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || ol != 4) return U'?';
  return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
}

// The UTF-8 bytes of one character; empty when iconv cannot say.
std::string EncodeUtf8(iconv_t cd, char32_t u) {
  unsigned char in[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                         static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
  char out[8] = {};
  char* ip = reinterpret_cast<char*>(in);
  char* op = out;
  size_t il = sizeof in, ol = sizeof out;
  if (::iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) return std::string();
  // The length is what iconv used: U+2302 takes three bytes, leaving ol at 5.
  return std::string(out, sizeof out - ol);
}

}  // namespace

const Cp437& Cp437::Table() {
  static const Cp437 table;
  return table;
}

Cp437::Cp437() {
  for (int c = 0; c < 128; ++c) map_[c] = static_cast<char32_t>(c);
  for (int c = 128; c < 256; ++c) map_[c] = U'?';
  iconv_t cd = ::iconv_open("UCS-4LE", "CP437");
  if (cd != reinterpret_cast<iconv_t>(-1)) {
    for (int c = 32; c < 256; ++c) map_[c] = Convert(cd, static_cast<uint8_t>(c));
    ::iconv_close(cd);
  }
  // Must follow the iconv loop and precede back_, so that typed glyphs are found too.
  for (int c = 0; c < 32; ++c) map_[c] = kLowGlyphs[c];
  map_[127] = kHouse;
  for (int c = 0; c < 256; ++c) back_[c] = {map_[c], static_cast<uint8_t>(c)};
  // Otherwise U+0020 would stand twice, and the search would return 0, which sorts before 32.
  back_[0].first = U'\0';  // code 0 shows as a blank, but a typed blank is 32
  // Equal characters sort by code, so when '?' fills the upper half, FromUnicode still gives 63.
  std::sort(back_.begin(), back_.end());
  iconv_t toUtf8 = ::iconv_open("UTF-8", "UCS-4LE");
  for (int c = 0; c < 256; ++c) {
    if (toUtf8 != reinterpret_cast<iconv_t>(-1)) utf8_[c] = EncodeUtf8(toUtf8, map_[c]);
    if (utf8_[c].empty()) utf8_[c] = c < 128 ? std::string(1, static_cast<char>(c)) : "?";
  }
  if (toUtf8 != reinterpret_cast<iconv_t>(-1)) ::iconv_close(toUtf8);
}

int Cp437::FromUnicode(char32_t u) const {
  auto it = std::lower_bound(back_.begin(), back_.end(), u,
                             [](const auto& e, char32_t v) { return e.first < v; });
  // lower_bound may stop at the next greater character, hence the equality test.
  if (it == back_.end() || it->first != u) return -1;
  return it->second;
}

}  // namespace kiv::platform
