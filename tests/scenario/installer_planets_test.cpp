// The installer's view of the host's planets: a deleted planet is offered
// with a warning, and the planet's list stays unwritten until the sysop says
// yes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/InstallerWorld.h"

using namespace kiv::test;

namespace {

TEST(InstallerPlanets, ADeletedPlanetIsOfferedWithAWarning) {
  InstallerWorld w;
  {
    std::fstream f(w.world + "/PLANETS.DAT", std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(15 * 2269 + 1874);
    f.put('\x01');
  }
  EXPECT_EQ(w.Run("i" + w.world + "\rnq"), 0);
  EXPECT_TRUE(w.Said("Install to planet #16?  (Lanterne)")) << w.Log();
  EXPECT_TRUE(w.Said("WARNING: This planet is currently deleted, no one will be able to use\n"
                     "  the IGM!  You better choose (D)ifferent planet."));
  EXPECT_FALSE(std::filesystem::exists(w.ListPath(16)));
  InstallerWorld other;
  EXPECT_EQ(other.Run("i" + other.world + "\rnq"), 0);
  EXPECT_FALSE(other.Said("WARNING"));
}

}  // namespace
