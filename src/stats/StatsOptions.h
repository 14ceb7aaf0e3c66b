#pragma once
// kivstat's command line.
#include <optional>
#include <string>
#include <vector>

namespace kiv::stats {

struct StatsOptions {
  std::string stateDir;        // empty: the state folder as kiv finds it
  std::string worldDir = ".";  // the host game's folder (TRADER.DAT, time.dat)
  bool json = false;
  std::string ansiFile;
  bool utf8 = false;
  std::string htmlFile;
  bool help = false, version = false;
};

// The options, or the reason they cannot be taken in `error`.
std::optional<StatsOptions> ParseOptions(const std::vector<std::string>& args, std::string* error);

extern const char* const kUsage;

}  // namespace kiv::stats
