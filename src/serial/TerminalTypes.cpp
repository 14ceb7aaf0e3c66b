/*
 * Judges a terminal's charset from a lower-cased copy of its type name: whole names first, then
 * prefixes, then one suffix.
 */
#include "serial/TerminalTypes.h"

#include <algorithm>
#include <string>

namespace kiv::serial {

namespace {

// BBS terminals that draw the PC's glyphs from their own bytes.
constexpr std::string_view kPcTypes[] = {"ansi", "ansi-bbs", "syncterm", "pcansi", "cterm"};
// Families of today's terminals, all of which take UTF-8.
constexpr std::string_view kUtf8Prefixes[] = {"xterm", "tmux", "screen", "vt"};
constexpr std::string_view kUtf8Types[] = {"putty", "linux"};
constexpr std::string_view kUtf8Suffix = "-256color";

// substr clamps the length, so a name shorter than the prefix just compares unequal.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view p) {
  // The size check must come first: for a shorter name the subtraction would wrap and substr would
  // throw.
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

}  // namespace

std::optional<bool> TypeSpeaksUtf8(std::string_view type) {
  std::string name(type);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  if (name.empty()) return std::nullopt;
  for (std::string_view t : kPcTypes)
    if (name == t) return false;
  for (std::string_view t : kUtf8Types)
    if (name == t) return true;
  for (std::string_view p : kUtf8Prefixes)
    if (StartsWith(name, p)) return true;
  // Catches names outside the listed families: "rxvt-256color" gives true here, while plain "rxvt"
  // falls through to no answer.
  if (EndsWith(name, kUtf8Suffix)) return true;
  return std::nullopt;
}

}  // namespace kiv::serial
