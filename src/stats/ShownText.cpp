/*
 * Prepares text and numbers for the renderers. FitLeft and FitRight count bytes, so they must come
 * before Utf8Of, which can turn one byte into several.
 */
#include "stats/ShownText.h"

#include "platform/Cp437.h"
#include "util/Text.h"

namespace kiv::stats {

std::string Utf8Of(std::string_view cp437) {
  const auto& table = platform::Cp437::Table();
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    if (c == '\0')
      out += ' ';
    else
      out += table.Utf8(static_cast<uint8_t>(c));
  }
  return out;
}

std::string PrintableCp437(std::string_view cp437) {
  std::string out(cp437);
  for (char& c : out) {
    // Without the cast, a signed char would make codes from 128 up negative, and the test below
    // would turn accented letters into "?".
    const auto b = static_cast<uint8_t>(c);
    if (b < 32 || b == 127) c = '?';
  }
  return out;
}

std::string FitLeft(std::string_view s, size_t width) {
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string FitRight(std::string_view s, size_t width) {
  if (s.size() >= width) return std::string(s);
  return std::string(width - s.size(), ' ') + std::string(s);
}

std::string Grouped(int64_t n) { return util::WithSeparators(n); }

std::string OddsShown(int32_t ratio) { return Grouped(ratio) + "-1"; }

}  // namespace kiv::stats
