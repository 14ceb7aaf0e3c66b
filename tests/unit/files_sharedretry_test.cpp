/*
 * Drives the shared-file retry loop on a test clock, from the call that starts the wait, through
 * failing results, to the ProgramEnd that ends it. Both tests read ERROR.LOG back, so the report's
 * exact text and its line end are fixed here.
 */
#include "files/SharedFiles.h"

#include <gtest/gtest.h>

#include "platform/ExitChain.h"
#include "support/SharedFilesFixture.h"
#include "support/LocalKit.h"
#include "term/Output.h"

namespace kiv::files {
namespace {

using Fixture = test::SharedFilesFixture;

TEST(RetryIO, StartsSucceedsAndGivesUpAfterItsTimeout) {
  Fixture f;
  test::LocalKit kit(f.pf);  // the retry reports through the output
  files::SharedFiles& shared = kit.shared;
  // A first argument of 0 starts the wait and returns false, so a caller's loop runs its body; the
  // loop below measures its 3 seconds from here.
  EXPECT_FALSE(shared.RetryIO(0, 0, "SHIP.DAT"));
  EXPECT_TRUE(shared.RetryIO(300, 0, "SHIP.DAT"));

  f.tp.screen.Write("half a line");
  int tries = 0;
  int exitCode = -1;
  try {
    while (!shared.RetryIO(300, 2, "SHIP.DAT")) {
      ++tries;
      ASSERT_LT(tries, 1000) << "never gave up";
      // Still trying means 3 s have not yet passed.
      EXPECT_LE(f.clock.inner.TotalWaitedMs(), 3000 + 500);
    }
    ADD_FAILURE() << "an error must not count as done";
  } catch (const platform::ProgramEnd& end) {
    exitCode = end.code;
  }
  EXPECT_EQ(exitCode, 0);
  EXPECT_GT(f.clock.inner.TotalWaitedMs(), 3000);
  EXPECT_GT(tries, 1);

  EXPECT_EQ(f.dir.Get("ERROR.LOG"), "12:00 PM ON 01-01    ERROR 2 with file SHIP.DAT File not found\r\n");
  // The report starts a line of its own.
  std::string row2;
  for (int c = 1; c <= 80; ++c) row2 += static_cast<char>(f.tp.screen.At(c, 2).ch);
  EXPECT_EQ(row2.substr(0, 43), "  ERROR 2 with file SHIP.DAT File not found");
}

TEST(RetryIO, ErrorLogLinesAreAppended) {
  Fixture f;
  f.dir.Put("ERROR.LOG", "older line\r\n");
  EXPECT_FALSE(f.shared.RetryIO(0, 0, "GAME.DAT"));
  // One second is past the limit of 5 hundredths, 50 ms, so the first failing call already gives
  // up.
  f.clock.inner.Advance(1000);
  EXPECT_THROW(f.shared.RetryIO(5, 5, "GAME.DAT"), platform::ProgramEnd);
  EXPECT_EQ(f.dir.Get("ERROR.LOG"), "older line\r\n12:00 PM ON 01-01    ERROR 5 with file GAME.DAT File access denied\r\n");
}

}  // namespace
}  // namespace kiv::files
