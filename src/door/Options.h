#pragma once
// What the command line asks before anything is opened: the usage text, the
// version, or a mistake in a long option (which must not turn into a
// carrier drop for the caller once the line is open).
#include <string>
#include <vector>

namespace kiv::door {

struct OptionCheck {
  enum Kind { Run, Help, Version, Error } kind = Run;
  std::string message;  // the mistake, for an error
};

OptionCheck CheckOptions(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace kiv::door
