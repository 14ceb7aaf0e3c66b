/*
 * Checks how SharedFiles chooses open modes, measures timeouts, and opens, reads and writes record
 * files that other nodes may hold. A handle from HoldOpen plays the other node, and the fixture's
 * clock counts the sleeps. Results are error numbers, with 0 for success.
 */
#include "files/SharedFiles.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/ExitChain.h"
#include "support/SharedFilesFixture.h"

namespace kiv::files {
namespace {

namespace om = platform::openmode;
using platform::TimeOfDay;

using Fixture = test::SharedFilesFixture;

// From DOS 3 on, sharing bits join the access bits: 0x11 is deny all (0x10) plus write (1). DOS 2
// gets the access bits alone.
TEST(SharedFiles, NamedModesGiveTheDosOpenModes) {
  struct Case {
    int mode;
    uint8_t dos3, dos2;
  } cases[] = {
      {kReadDenyWrite, 0x20, 0}, {kWriteDenyAll, 0x11, 1}, {kReadWriteCompat, 2, 2},
      {kReadDenyNone, 0x40, 0},  {kWriteDenyNone, 0x41, 1},
  };
  for (int major : {7, 2}) {
    Fixture f;
    platform::Platform pf = f.pf;
    pf.dosVersion = {major, 0};
    SharedFiles shared(pf, f.reporter);
    for (const auto& c : cases) {
      shared.SetShareMode(c.mode);
      EXPECT_EQ(shared.ShareMode(), major >= 3 ? c.dos3 : c.dos2) << "mode " << c.mode << " DOS " << major;
    }
    shared.SetShareMode(kReadDenyNone);
    for (int bad : {5, -1, 99}) {
      shared.SetShareMode(bad);
      EXPECT_EQ(shared.ShareMode(), major >= 3 ? 0x40 : 0) << "unknown mode " << bad;
    }
  }
}

// The start is 86398 seconds into the day, so ten seconds end at 86408 - 86400 = 8 seconds past
// midnight; at 7.99 only 9.99 have passed.
TEST(SharedFiles, TimedOutCountsThroughMidnight) {
  Fixture f({23, 59, 58, 0});
  double start = f.shared.SecondsOfDay();
  EXPECT_DOUBLE_EQ(start, 86398.0);
  f.clock.inner.Set({0, 0, 7, 99});
  EXPECT_FALSE(f.shared.TimedOut(start, 10));
  f.clock.inner.Set({0, 0, 8, 0});
  EXPECT_TRUE(f.shared.TimedOut(start, 10));

  // Within one day, at hundredths that do not add up exactly as reals.
  f.clock.inner.Set({10, 0, 0, 29});
  // Exactly ten seconds must count as timed out even if subtracting the two reals gives slightly
  // less than 10.
  start = f.shared.SecondsOfDay();
  f.clock.inner.Set({10, 0, 10, 28});
  EXPECT_FALSE(f.shared.TimedOut(start, 10));
  f.clock.inner.Set({10, 0, 10, 29});
  EXPECT_TRUE(f.shared.TimedOut(start, 10));
}

TEST(SharedFiles, RecordOpenWaitsWhileAnotherNodeHoldsTheFile) {
  Fixture f;
  f.dir.Put("TRADER.DAT", std::string(20, 'x'));
  int other = f.HoldOpen("TRADER.DAT", om::kWrite | om::kDenyAll);
  // The holder lets go during the third sleep, so the open succeeds after three waits of 500 ms,
  // 1500 in all.
  f.clock.onSleep = [&] {
    if (f.clock.sleeps == 3) f.tp.files.Close(other);
  };
  RecordFile file;
  EXPECT_EQ(f.shared.OpenRecordFile(file, "TRADER.DAT", 10, kReadDenyWrite), 0);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(f.clock.inner.TotalWaitedMs(), 1500);
  EXPECT_EQ(f.shared.ShareMode(), 2) << "the resting mode comes back";
  EXPECT_EQ(f.shared.CloseRecordFile(file), 0);
}

TEST(SharedFiles, RecordOpenGivesUpAfterTenSeconds) {
  Fixture f;
  f.dir.Put("TRADER.DAT", std::string(20, 'x'));
  int other = f.HoldOpen("TRADER.DAT", om::kWrite | om::kDenyAll);
  RecordFile file;
  EXPECT_EQ(f.shared.OpenRecordFile(file, "TRADER.DAT", 10, kReadDenyWrite), 5);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_GE(f.clock.inner.TotalWaitedMs(), 10000);
  EXPECT_LE(f.clock.inner.TotalWaitedMs(), 10500);
  // 103 answers for a record file that is not open, here and on a second close.
  EXPECT_EQ(f.shared.ReadRecord(file, 0, nullptr), 103);
  f.tp.files.Close(other);
}

TEST(SharedFiles, RecordOpenReportsOtherErrorsAtOnce) {
  Fixture f;
  RecordFile file;
  // DOS error 2, file not found, would not pass by waiting, so no time is spent on it.
  EXPECT_EQ(f.shared.OpenRecordFile(file, "PLANETS.DAT", 10, kReadDenyWrite), 2);
  EXPECT_EQ(f.clock.inner.TotalWaitedMs(), 0);
}

TEST(SharedFiles, RecordsAreReadAndWrittenWhole) {
  Fixture f;
  f.dir.Put("SHIP.DAT", "AAAABBBBCC");
  RecordFile file;
  ASSERT_EQ(f.shared.OpenRecordFile(file, "ship.dat", 4, kReadWriteCompat), 0);
  int64_t count = -1;
  EXPECT_EQ(f.shared.RecordCount(file, &count), 0);
  EXPECT_EQ(count, 2) << "a partial record does not count";

  char rec[4];
  EXPECT_EQ(f.shared.ReadRecord(file, 1, rec), 0);
  EXPECT_EQ(std::string(rec, 4), "BBBB");
  EXPECT_EQ(f.shared.ReadRecord(file, 2, rec), 100) << "only two bytes of record 2";
  // Record 2 starts at byte 8, so this write replaces the partial CC and extends the file from 10
  // bytes to 12.
  EXPECT_EQ(f.shared.WriteRecord(file, 2, "CCCC"), 0);
  EXPECT_EQ(f.shared.WriteRecord(file, 0, "ZZZZ"), 0);
  EXPECT_EQ(f.shared.CloseRecordFile(file), 0);
  EXPECT_EQ(f.dir.Get("SHIP.DAT"), "ZZZZBBBBCCCC");
  EXPECT_EQ(f.shared.CloseRecordFile(file), 103);
}

}  // namespace
}  // namespace kiv::files
