/*
 * Checks the file helpers in a temporary folder, including names in another case and files that a
 * second handle keeps open.
 */
#include "util/Files.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "support/TestPlatform.h"
#include "term/Kit.h"

namespace kiv::util {
namespace {

namespace om = platform::openmode;

TEST(Files, ExistsMeansPresentEvenWhenHeldByAnotherNode) {
  test::TempFolder dir;
  test::TestPlatform tp(dir.Path());
  Kit kit(tp.Get());
  dir.Put("Badwords.dat", "x");
  EXPECT_TRUE(FileExists(kit, "BADWORDS.DAT"));
  EXPECT_FALSE(FileExists(kit, "MISSING.DAT"));
  int other = -1;
  // The second handle shuts everyone else out, so a check that had to open the file would call it
  // missing.
  ASSERT_EQ(tp.files.Open("BADWORDS.DAT", om::kWrite | om::kDenyAll, &other), 0);
  EXPECT_TRUE(FileExists(kit, "BADWORDS.DAT"));
  tp.files.Close(other);
}

TEST(Files, DeleteIfPresentAndAppendLine) {
  test::TempFolder dir;
  test::TestPlatform tp(dir.Path());
  Kit kit(tp.Get());
  // Deleting a file that is not there counts as success.
  EXPECT_EQ(DeleteIfPresent(kit, "NOTE.TXT"), 0);
  EXPECT_EQ(AppendLine(kit, "first", "NOTE.TXT"), 0);
  EXPECT_EQ(AppendLine(kit, "second", "note.txt"), 0);
  EXPECT_EQ(dir.Get("NOTE.TXT"), "first\r\nsecond\r\n");
  EXPECT_EQ(DeleteIfPresent(kit, "Note.Txt"), 0);
  EXPECT_FALSE(dir.Has("NOTE.TXT"));
}

TEST(Files, AppendLineWaitsForAnotherWriterThenGivesUp) {
  test::TempFolder dir;
  test::TestPlatform tp(dir.Path());
  Kit kit(tp.Get());
  dir.Put("ERROR.LOG", "old\r\n");
  int other = -1;
  ASSERT_EQ(tp.files.Open("ERROR.LOG", om::kReadWrite, &other), 0);
  // The result is error 5, file access denied. The wait is read from the test platform's clock and
  // must reach ten seconds before the helper gives up.
  EXPECT_EQ(AppendLine(kit, "lost", "ERROR.LOG"), 5);
  EXPECT_GE(tp.clock.TotalWaitedMs(), 10000);
  tp.files.Close(other);
  EXPECT_EQ(dir.Get("ERROR.LOG"), "old\r\n");
}

}  // namespace
}  // namespace kiv::util
