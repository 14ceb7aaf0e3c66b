/*
 * Asks for a new name and stores it in the caller's record once its length fits; otherwise the old
 * name stays.
 */
#include "bar/Renamer.h"

#include "bar/Dialogue.h"
#include "door/BadWords.h"
#include "util/Text.h"

namespace kiv::bar {

namespace {
constexpr int kMinName = 3, kMaxName = 19;
}

std::string Renamer::Ask(const host::PlayerRecord& caller) {
  talk_.Say("");  // clears the message line
  return talk_.AskText(20, "`9  To what? ", 31, kMaxName, caller.name);
}

bool Renamer::SetIfValid(host::PlayerRecord& caller, const std::string& typed) {
  // Filtering comes first, so the length is judged on the text that is stored. Colour codes are
  // not counted but stay in the name.
  std::string clean = badWords_.Filter(typed);
  size_t visible = util::StripCodes(clean).size();
  if (visible < kMinName || visible > kMaxName) return false;
  caller.name = clean;
  return true;
}

}  // namespace kiv::bar
