#pragma once
// The door's command line: the node number and the sysop's overrides
// (/B locked speed, /C port, /L local, /P drop path, /E and /R accepted),
// plus the Linux options --line=..., --console=..., --bar-dir=... (these keep their case) and --charset=....
#include <optional>
#include <string>
#include <vector>

namespace kiv::door {

struct NodeSettings;

struct CommandLine {
  bool localRequested = false;              // /L: applied after the node file
  std::optional<std::string> line;          // --line=
  std::optional<std::string> console;       // --console=
  std::optional<std::string> charset;       // --charset=
  std::optional<std::string> barDir;        // --bar-dir=
};

// Applies the parameters in order of appearance to the settings and returns
// what must wait until after the node file has been read.
CommandLine ApplyCommandLine(const std::vector<std::string>& args, NodeSettings& node);

// A folder name with the "\" a drop path always ends in.
std::string WithTrailingBackslash(std::string path);

}  // namespace kiv::door
