// What `make install` puts in place, staged under a DESTDIR as a Debian
// package build does: programs, data and manual pages under the prefix that
// nothing writes at run time, the bar's days in a state folder of their own,
// an upgrade that keeps them and an uninstall that leaves only them. And the
// scripts around it: the package lists, one demo at a time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "HostSim.h"
#include "bar/BarRecords.h"
#include "e2e/KivProcess.h"
#include "support/TempFolder.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;
constexpr int kPatienceMs = 20000;

// Runs a shell command; its standard output and error, and its status in `status`.
std::string Shell(const std::string& command, int& status) {
  std::string out;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = ::pclose(p);
  return out;
}

// A staged install: DESTDIR=<root>/stage PREFIX=/usr, the state folder
// /var/games/kiv below the same root.
struct Staged {
  TempFolder root;
  const std::string dest = root.Path() + "/stage";
  const std::string prefix = dest + "/usr";
  const std::string state = dest + "/var/games/kiv";

  std::string Script(const std::string& what, int& status) const {
    return Shell("DESTDIR=" + dest + " PREFIX=/usr sh " KIV_SOURCE_DIR "/scripts/install.sh " + what +
                     " " KIV_BIN_DIR,
                 status);
  }
};

// Every file below `dir`: its mode, size, change time and bytes, so that
// any write, even of the same bytes, shows.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    files[e.path().string()] = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                               std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
                               std::to_string(std::hash<std::string>{}(e.is_regular_file() ? ReadFile(e.path()) : ""));
  }
  return files;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode;
}

bar::PlayerTable Days(const std::string& state) {
  const std::string bytes = ReadFile(state + "/kivplay.dat");
  std::array<uint8_t, bar::kPlayerFileSize> b{};
  if (bytes.size() == b.size()) std::copy(bytes.begin(), bytes.end(), b.begin());
  return bar::DecodePlayers(b);
}

TEST(Install, AVisitFromTheStagedTreeKeepsItsDayInTheStateFolderAndWritesNothingUnderThePrefix) {
  Staged s;
  int status = -1;
  const std::string said = s.Script("install", status);
  ASSERT_EQ(status, 0) << said;
  for (const char* f : {"games/kiv", "games/kivcfg", "games/kivstat", "share/games/kiv/kivbar.dat", "share/games/kiv/kivtxt.dat",
                        "share/games/kiv/bumper.dat", "share/games/kiv/kivmcr.dat", "share/man/man6/kiv.6",
                        "share/man/man6/kivcfg.6", "share/man/man6/kivstat.6"})
    EXPECT_TRUE(fs::is_regular_file(s.prefix + "/" + f)) << f;
  for (const auto& [path, what] : Snapshot(s.prefix))
    EXPECT_EQ(ModeOf(path) & (S_IWGRP | S_IWOTH), 0u) << path << " is writable by more than its owner";
  for (const char* p : {"kiv", "kivcfg", "kivstat"}) {
    const std::string symbols = Shell("nm " + s.prefix + "/games/" + p, status);
    EXPECT_NE(symbols.find("no symbols"), std::string::npos) << p << " is not stripped";
  }
  EXPECT_TRUE(ModeOf(s.state) & S_ISGID) << "new files take the folder's group";
  EXPECT_TRUE(ModeOf(s.state) & S_IWGRP) << "the BBS's group may write the bar's days";
  EXPECT_TRUE(fs::exists(s.state + "/kivmcr.dat"));

  for (const char* page : {"kiv.6", "kivcfg.6", "kivstat.6"}) {
    SCOPED_TRACE(page);
    const std::string text = Shell("MANWIDTH=80 man -l " + s.prefix + "/share/man/man6/" + page, status);
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("NAME"), std::string::npos) << text;
  }

  const auto installed = Snapshot(s.prefix);
  TempFolder world;
  hostsim::MakeWorld(world.Path(), {3, 5, 1, 1});
  KivProcess h = KivProcess::OnPty(world.Path(),
                                   {"run", "--world", world.Path(), "--bin", s.prefix + "/games", "--node", "2",
                                    "--bar-dir=" + s.state},
                                   {}, "hostsim");
  ASSERT_NE(h.ReadCaller(kPatienceMs, "\x01").find("\x01"), std::string::npos) << h.Errors();
  h.SendCaller("Q");
  EXPECT_EQ(h.Wait(kPatienceMs), 0) << h.Errors();
  EXPECT_EQ(Snapshot(s.prefix), installed) << "nothing under the prefix is written at run time";
  EXPECT_EQ(Days(s.state)[1].dayStamp, 1) << "player 1's day is kept in the state folder";
}

TEST(Install, AnUpgradeKeepsTheStateAndAnUninstallLeavesOnlyIt) {
  Staged s;
  int status = -1;
  ASSERT_EQ((s.Script("install", status), status), 0);
  // The chickens have raced and the sysop has set the minutes since.
  std::string raced = ReadFile(s.state + "/kivmcr.dat");
  ASSERT_FALSE(raced.empty());
  raced[raced.size() - 1] ^= 0x5a;
  std::ofstream(s.state + "/kivmcr.dat", std::ios::binary) << raced;
  std::ofstream(s.state + "/KTIMELMT.DAT", std::ios::binary) << "33\r\n";
  std::ofstream(s.state + "/kivplay.dat", std::ios::binary) << std::string(bar::kPlayerFileSize, '\0');

  const std::string upgraded = s.Script("install", status);
  ASSERT_EQ(status, 0) << upgraded;
  EXPECT_EQ(ReadFile(s.state + "/kivmcr.dat"), raced);
  EXPECT_EQ(ReadFile(s.state + "/KTIMELMT.DAT"), "33\r\n");
  EXPECT_EQ(ReadFile(s.prefix + "/share/games/kiv/kivmcr.dat"), ReadFile(KIV_BIN_DIR "/kivmcr.dat"));

  // Through the Makefile, as a sysop runs it (uninstall builds nothing).
  const std::string said =
      Shell("make -s -C " KIV_SOURCE_DIR " uninstall DESTDIR=" + s.dest + " PREFIX=/usr BUILD=" KIV_BIN_DIR "/..",
            status);
  ASSERT_EQ(status, 0) << said;
  for (const auto& [path, what] : Snapshot(s.prefix))
    EXPECT_TRUE(fs::is_directory(path)) << path << " is left after the uninstall";
  EXPECT_FALSE(fs::exists(s.prefix + "/share/games/kiv"));
  for (const char* f : {"kivmcr.dat", "KTIMELMT.DAT", "kivplay.dat"}) EXPECT_TRUE(fs::exists(s.state + "/" + f)) << f;
  EXPECT_NE(said.find("The bar's days are still in " + s.state), std::string::npos) << said;
}

// A machine without apt-get: the packages a step needs are named, and the
// build's list holds none of the tests' tools.
TEST(Install, WithoutAptGetTheNeededPackagesAreNamedAndTheBuildAsksForNoTestTools) {
  TempFolder tools;
  // Only what the script itself runs, and a dpkg that knows no package.
  int status = -1;
  for (const char* t : {"sh", "sed", "tr", "dirname", "id", "cat"}) {
    const std::string found = Shell("command -v " + std::string(t), status);
    fs::create_symlink(found.substr(0, found.find('\n')), tools.File(t));
  }
  tools.Put("dpkg", "#!/bin/sh\nexit 1\n");
  fs::permissions(tools.File("dpkg"), fs::perms::owner_all);
  const std::string run = "PATH=" + tools.Path() + " sh " KIV_SOURCE_DIR "/scripts/deps.sh ";
  const std::string build = Shell(run + "build", status);
  EXPECT_EQ(WEXITSTATUS(status), 1) << build;
  EXPECT_NE(build.find("These packages are needed (Debian names): cmake g++ make pkg-config libncurses-dev"),
            std::string::npos)
      << build;
  EXPECT_NE(build.find("There is no apt-get here"), std::string::npos) << build;
  for (const char* test : {"libgtest-dev", "libvterm-dev", "tmux", "telnet", "chromium"})
    EXPECT_EQ(build.find(test), std::string::npos) << test << " is a test tool";
  const std::string both = Shell(run + "build test", status);
  EXPECT_EQ(WEXITSTATUS(status), 1) << both;
  EXPECT_NE(both.find("libncurses-dev nlohmann-json3-dev libvterm-dev libgtest-dev libgmock-dev python3"), std::string::npos)
      << both;
}

}  // namespace
}  // namespace kiv::test
