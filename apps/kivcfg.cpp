// The sysop's installer.
#include "installer/Main.h"

int main() { return kiv::installer::Main(); }
