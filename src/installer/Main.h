#pragma once
// The installer program: its kit on the sysop's terminal, the installer in
// the folder that holds the program, and the end through the exit chain.
#include <string>
#include <vector>

namespace kiv::installer {

// `args` are the command line's words after the program's name: only
// --bar-dir=DIR, the state folder of a second bar on the machine.
int Main(const std::vector<std::string>& args);

}  // namespace kiv::installer
