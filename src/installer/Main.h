#pragma once
// The installer program: its kit on the sysop's terminal, the installer in
// the folder that holds the program, and the end through the exit chain.
namespace kiv::installer {

int Main();

}  // namespace kiv::installer
