// The sysop's installer.
#include <string>
#include <vector>

#include "installer/Main.h"

// Hands on the arguments without the program name; the result becomes the exit status.
int main(int argc, char** argv) { return kiv::installer::Main(std::vector<std::string>(argv + 1, argv + argc)); }
