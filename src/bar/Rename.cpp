// The renamer's offer: a new name typed on the message line.
#include "bar/Bar.h"
#include "door/Editors.h"
#include "kit/Kit.h"
#include "term/Output.h"
#include "door/BadWords.h"
#include "util/Text.h"

namespace kiv::bar {

namespace {
constexpr int kMinName = 3, kMaxName = 19;
}

std::string Bar::AskName() {
  writer.ShowMessage("");  // clears the message line
  return AskText(20, "`9  To what? ", 31, kMaxName, Caller().Name);
}

bool Bar::SetNameIfValid(const std::string& typed) {
  std::string clean = kit.badWords.Filter(typed);
  size_t visible = util::StripCodes(clean).size();
  if (visible < kMinName || visible > kMaxName) return false;
  Caller().Name = clean;
  return true;
}

}  // namespace kiv::bar
