// What the host game is told when the bar ends.
#include <gtest/gtest.h>

#include "host/ExitCodes.h"

namespace kiv::test {
namespace {

// Codes 1 and 3 come back unchanged. Every other row gives 0, so 2 or 216 looks to the host just
// like an orderly end.
TEST(HostExitCode, OnlyThePodAndTheUnopenedPlayerFileAreToldApart) {
  struct Case {
    const char* what;
    int end, told;
  } cases[] = {
      {"an orderly end", 0, 0},           {"the Insty Pod", 3, 3},
      {"TRADER.DAT not opened", 1, 1},    {"a file not found", 2, 0},
      {"a file refused", 5, 0},           {"a disk read error", 100, 0},
      {"a file not open", 103, 0},        {"a bad number in a file", 106, 0},
      {"out of memory", 203, 0},          {"an unexpected fault", 216, 0},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
  for (const Case& c : cases) EXPECT_EQ(host::HostExitCode(c.end), c.told) << c.what;
}

}  // namespace
}  // namespace kiv::test
