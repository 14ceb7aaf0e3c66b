/*
 * One pass over the arguments writes the slash options and the node number straight into the
 * settings, and collects the local request and the long options for the caller to apply. When an
 * option with a value is repeated, the last one wins.
 */
#include "door/CommandLine.h"

#include <string_view>

#include "door/ConfigNumber.h"
#include "door/NodeSettings.h"
#include "util/Text.h"

namespace kiv::door {

namespace {

// A bare "--line=" still counts as given: it stores an empty string, which differs from the unset
// optional.
bool LongOption(std::string_view arg, std::string_view name, std::optional<std::string>& out) {
  if (arg.substr(0, name.size()) != name) return false;
  out = std::string(arg.substr(name.size()));
  return true;
}

// Needs at least two characters in p, already upper-cased, so a /P folder is stored in capitals.
void ApplySlashOption(const std::string& p, NodeSettings& node, CommandLine& result) {
  const std::string rest = p.substr(2);
  switch (p[1]) {
    case 'B':
      node.lockedBaud = ConfigNumber(rest);
      break;
    case 'C':
      node.comPort = static_cast<uint8_t>(ConfigNumber(rest));
      break;
    case 'L':
      result.localRequested = true;
      break;
    case 'P':
      node.dropPath = WithTrailingBackslash(rest);
      break;
    default:  // /E, /R and every other letter: nothing to do
      break;
  }
}

}  // namespace

// Cut to a stored text first, so the backslash is never the part cut off.
std::string WithTrailingBackslash(std::string path) {
  path = util::Cap(std::move(path));
  if (path.empty() || path.back() != '\\') {
    // A path already at the limit gives up its last character for the backslash; an empty path
    // becomes a lone backslash.
    if (path.size() == util::kMaxText) path.pop_back();
    path += '\\';
  }
  return path;
}

CommandLine ApplyCommandLine(const std::vector<std::string>& args, NodeSettings& node) {
  CommandLine result;
  for (const std::string& arg : args) {
    // Matched before the upper-casing below, which would spoil the case of folder and device
    // names.
    if (LongOption(arg, "--line=", result.line) || LongOption(arg, "--console=", result.console) ||
        LongOption(arg, "--charset=", result.charset) || LongOption(arg, "--bar-dir=", result.barDir))
      continue;
    if (arg.rfind("--", 0) == 0) continue;  // a long option of some later version
    const std::string p = util::UpperCase(arg);
    if (p.size() >= 2 && p[0] == '/') {
      ApplySlashOption(p, node, result);
    } else {
      node.nodeNumber = static_cast<uint8_t>(util::SignedValue(p));
    }
  }
  return result;
}

}  // namespace kiv::door
