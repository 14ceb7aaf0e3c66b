// The sysop's view of the bar: today's visitors and the chickens' table.
#include <string>
#include <vector>

#include "stats/StatsMain.h"

int main(int argc, char** argv) {
  return kiv::stats::Main(std::vector<std::string>(argv + 1, argv + argc), KIV_VERSION);
}
