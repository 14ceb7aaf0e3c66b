/*
 * Checks the presence, delete and append helpers on a temporary folder, where a second handle
 * opened directly plays another node and a test clock counts the waiting.
 */
#include "files/Files.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "support/TestPlatform.h"
#include "files/SharedFiles.h"

namespace kiv::files {
namespace {

namespace om = platform::openmode;

TEST(Files, ExistsMeansPresentEvenWhenHeldByAnotherNode) {
  test::TempFolder dir;
  test::TestPlatform tp(dir.Path());
  ScreenReporter reporter(tp.screen);
  SharedFiles shared(tp.Get(), reporter);
  dir.Put("Badwords.dat", "x");
  EXPECT_TRUE(FileExists(tp.files, "BADWORDS.DAT"));
  EXPECT_FALSE(FileExists(tp.files, "MISSING.DAT"));
  int other = -1;
  // This handle denies all sharing, so a presence check that tried to open the file would be
  // refused.
  ASSERT_EQ(tp.files.Open("BADWORDS.DAT", om::kWrite | om::kDenyAll, &other), 0);
  EXPECT_TRUE(FileExists(tp.files, "BADWORDS.DAT"));
  tp.files.Close(other);
}

TEST(Files, DeleteIfPresentAndAppendLine) {
  test::TempFolder dir;
  test::TestPlatform tp(dir.Path());
  ScreenReporter reporter(tp.screen);
  SharedFiles shared(tp.Get(), reporter);
  // Nothing is there yet: a missing file counts as success, not as an error.
  EXPECT_EQ(DeleteIfPresent(tp.files, "NOTE.TXT"), 0);
  EXPECT_EQ(AppendLine(shared, "first", "NOTE.TXT"), 0);
  EXPECT_EQ(AppendLine(shared, "second", "note.txt"), 0);
  EXPECT_EQ(dir.Get("NOTE.TXT"), "first\r\nsecond\r\n");
  EXPECT_EQ(DeleteIfPresent(tp.files, "Note.Txt"), 0);
  EXPECT_FALSE(dir.Has("NOTE.TXT"));
}

TEST(Files, AppendLineWaitsForAnotherWriterThenGivesUp) {
  test::TempFolder dir;
  test::TestPlatform tp(dir.Path());
  ScreenReporter reporter(tp.screen);
  SharedFiles shared(tp.Get(), reporter);
  dir.Put("ERROR.LOG", "old\r\n");
  int other = -1;
  ASSERT_EQ(tp.files.Open("ERROR.LOG", om::kReadWrite, &other), 0);
  // DOS error 5, access denied, comes back only after ten seconds of waiting on the test clock,
  // and the log keeps its old content.
  EXPECT_EQ(AppendLine(shared, "lost", "ERROR.LOG"), 5);
  EXPECT_GE(tp.clock.TotalWaitedMs(), 10000);
  tp.files.Close(other);
  EXPECT_EQ(dir.Get("ERROR.LOG"), "old\r\n");
}

}  // namespace
}  // namespace kiv::files
