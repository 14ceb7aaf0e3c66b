// The sysop's installer.
#include <cstdio>

int main() {
  std::puts("kivcfg: the installer is being built.");
  return 0;
}
