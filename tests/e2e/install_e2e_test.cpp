// What `make install` puts in place: a bar folder that plays a visit, the
// links to the programs and manual pages that render.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "HostSim.h"
#include "e2e/KivProcess.h"
#include "support/TempFolder.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;
constexpr int kPatienceMs = 20000;

// Runs a shell command; its standard output, and its status in `status`.
std::string Shell(const std::string& command, int& status) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = ::pclose(p);
  return out;
}

TEST(Install, ABarFolderThatPlaysLinksAndManualPages) {
  TempFolder root;
  const std::string dest = root.Path() + "/root";
  int status = -1;
  Shell("sh " KIV_SOURCE_DIR "/scripts/install.sh " KIV_BIN_DIR " " + dest +
            " /srv/bbs/kiv /usr/games /usr/share/man/man6 2>&1",
        status);
  ASSERT_EQ(status, 0);
  const fs::path bar = dest + "/srv/bbs/kiv";
  for (const char* f : {"kiv", "kivcfg", "kivbar.dat", "kivmcr.dat", "kivtxt.dat", "bumper.dat"})
    EXPECT_TRUE(fs::exists(bar / f)) << f;
  EXPECT_EQ(fs::read_symlink(dest + "/usr/games/kiv"), "/srv/bbs/kiv/kiv");
  struct stat st {};
  ASSERT_EQ(::stat(bar.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWGRP) << "the BBS's group may write the bar's days";

  for (const char* page : {"kiv.6", "kivcfg.6"}) {
    SCOPED_TRACE(page);
    const std::string text =
        Shell("MANWIDTH=80 man -l " + dest + "/usr/share/man/man6/" + page + " 2>&1", status);
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("NAME"), std::string::npos) << text;
    EXPECT_NE(text.find("SEE ALSO"), std::string::npos) << text;
  }

  // The installed bar keeps its days in its own folder.
  TempFolder world;
  hostsim::MakeWorld(world.Path(), {3, 5, 1, 1});
  KivProcess h = KivProcess::OnPty(world.Path(), {"run", "--world", world.Path(), "--bin", bar.string(), "--node", "2"},
                                   {}, "hostsim");
  ASSERT_NE(h.ReadCaller(kPatienceMs, "\x01").find("\x01"), std::string::npos) << h.Errors();
  h.SendCaller("Q");
  EXPECT_EQ(h.Wait(kPatienceMs), 0);
  EXPECT_TRUE(fs::exists(bar / "kivplay.dat"));
}

}  // namespace
}  // namespace kiv::test
