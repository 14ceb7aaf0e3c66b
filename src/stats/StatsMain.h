#pragma once
// kivstat's program: the options, the report, the files and the exit code
// (0 done, 1 anything wrong, with the reason on standard error).
#include <string>
#include <vector>

namespace kiv::stats {

int Main(const std::vector<std::string>& args, const std::string& version);

}  // namespace kiv::stats
