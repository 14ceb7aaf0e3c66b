/*
 * Checks that creating a new file refuses a name already taken, leaving what is there untouched,
 * and that a file it does make is held exclusively until its handle is closed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/DosFiles.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace kiv::platform;

TEST(DosFilesCreateNew, MakesOnlyAFileThatIsNotThereYet) {
  kiv::test::TempFolder t;
  t.Put("Page.html", "old");
  // The link's target is never made, so a create that followed the link would leave a file called
  // victim behind.
  fs::create_symlink(t.File("victim"), t.File("dangling"));
  LinuxDosFiles f(t.Path());
  struct Case {
    const char* name;
    int error;
  } cases[] = {
      {"page.html", doserr::kFileExists},  // in any case
      {"dangling", doserr::kFileExists},   // a link, even to nothing, is never followed
      {"gone/new.tmp", doserr::kPathNotFound},
      {"", doserr::kFileNotFound},
  };
  for (const auto& c : cases) {
    int h = -1;
    EXPECT_EQ(f.CreateNew(c.name, &h), c.error) << c.name;
    EXPECT_EQ(h, -1);
  }
  EXPECT_FALSE(fs::exists(t.File("victim")));
  EXPECT_EQ(t.Get("Page.html"), "old");

  int h = -1;
  ASSERT_EQ(f.CreateNew("New.tmp", &h), doserr::kOk);
  size_t n = 0;
  EXPECT_EQ(f.Write(h, "abc", 3, &n), doserr::kOk);
  int reader = -1;  // held for writing until closed
  // Even a reader that denies nothing is refused, since the creating handle still holds the file.
  EXPECT_EQ(f.Open("new.tmp", openmode::kRead | openmode::kDenyNone, &reader), doserr::kAccessDenied);
  EXPECT_EQ(f.Close(h), doserr::kOk);
  EXPECT_EQ(t.Get("New.tmp"), "abc");
}
