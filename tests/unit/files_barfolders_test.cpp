// Which folders a bar's files are taken from: a build or a folder that holds
// everything, an installed program, and the sysop's own state folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/BarFolders.h"
#include "platform/DosFiles.h"
#include "platform/InstallPaths.h"
#include "support/TempFolder.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;

TEST(BarFolders, EachLayoutFindsItsDataAndItsState) {
  TempFolder root;
  const std::string r = root.Path() + "/";
  // A build (data beside the program), an installed program (data under its
  // prefix), a second state folder with data of its own, one without.
  for (const char* d : {"build", "usr/games", "usr/share/games/kiv", "second", "days", "bare"})
    fs::create_directories(r + d);
  for (const char* f : {"build/kivbar.dat", "usr/share/games/kiv/kivbar.dat", "second/kivbar.dat"})
    root.Put(f, "x");
  platform::LinuxDosFiles files(root.Path());
  const std::string installedState = platform::InstalledStateDir();
  struct Case {
    const char* program;
    const char* barDir;
    std::string data, state;
  } cases[] = {
      {"build", "", r + "build/", r + "build/"},
      {"usr/games", "", r + "usr/share/games/kiv/", installedState},
      {"usr/games/", "", r + "usr/share/games/kiv/", installedState},
      {"usr/games", "days", r + "usr/share/games/kiv/", r + "days/"},
      {"usr/games", "second", r + "second/", r + "second/"},
      {"build", "days", r + "build/", r + "days/"},
      // Nothing anywhere: the missing kivbar.dat is reported where it was looked for.
      {"bare", "", r + "bare/", r + "bare/"},
      {"bare", "days", r + "days/", r + "days/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " / " + c.barDir);
    const std::string barDir = *c.barDir ? r + c.barDir : "";
    const files::BarFolders found = files::FindBarFolders(files, r + c.program, barDir);
    EXPECT_EQ(found.data, c.data);
    EXPECT_EQ(found.state, c.state);
  }
  EXPECT_EQ(installedState.back(), '/');
}

}  // namespace
}  // namespace kiv::test
