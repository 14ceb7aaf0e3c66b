#include <gtest/gtest.h>

#include "HostSim.h"
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/KivProcess.h"
#include "support/TempFolder.h"

using namespace kiv::test;

namespace {

// Local play as the sysop sees it: kiv in a terminal of its own, inside a
// private tmux server, read back from the pane.
class Tmux {
 public:
  Tmux() : socket_("kivtest" + std::to_string(::getpid())) {}
  ~Tmux() { Run("kill-server"); }
  static bool Available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

  void Start(const std::string& command, int rows = 25) {
    Run("new-session -d -x 80 -y " + std::to_string(rows) + " -s kiv \"" + command + "\"");
  }
  void Keys(const std::string& keys) { Run("send-keys -t kiv " + keys); }
  std::string Pane() {
    std::string out;
    FILE* p = ::popen(("tmux -L " + socket_ + " capture-pane -p -t kiv 2>/dev/null").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
  }
  // Waits (boundedly) until the pane shows the text.
  bool Shows(const std::string& text) {
    for (int i = 0; i < 400; ++i) {
      if (Pane().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  void Run(const std::string& args) {
    (void)!std::system(("tmux -L " + socket_ + " -f /dev/null " + args + " >/dev/null 2>&1").c_str());
  }
  std::string socket_;
};

TEST(KivLocalPlay, SysopWalksTheBarSeesTheNodeInformationAndLeavesByTheDoor) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  kiv::hostsim::MakeWorld(folder.Path());
  folder.Put("NODE1.DAT", "BBSTYPE QBBS\r\nBBSDROP C:\\QBBS\r\n");
  folder.Put("INFO.1", HandOffText(3, 0, 0, 60, 3));  // port 0: the caller is at this keyboard
  OwnBar own;
  Tmux tmux;
  tmux.Start("cd " + folder.Path() + " && " + own.Program() + " 1; echo $? > exit.txt; sleep 30");
  ASSERT_TRUE(tmux.Shows("Welcome to the Kiv!  Make your move...")) << tmux.Pane();
  tmux.Keys("x");  // no floor key; the wait for it draws the status line
  EXPECT_TRUE(tmux.Shows("The Kiv - Node 1")) << "the status line";

  tmux.Keys("M-i");  // ALT-I: the node information screen
  ASSERT_TRUE(tmux.Shows("Drop file   : DORINFO1.DEF")) << tmux.Pane();
  const std::string info = tmux.Pane();
  EXPECT_NE(info.find("Software    : QBBS"), std::string::npos);
  EXPECT_NE(info.find("Drop Path   : C:\\QBBS\\"), std::string::npos);
  EXPECT_NE(info.find("Local: TRUE"), std::string::npos);
  EXPECT_EQ(info.find("Make your move"), std::string::npos);

  tmux.Keys("x");  // the MORE prompt's key: the bar's screen comes back
  ASSERT_TRUE(tmux.Shows("Make your move...")) << tmux.Pane();
  EXPECT_EQ(tmux.Pane().find("Drop file"), std::string::npos);

  tmux.Keys("666");  // two steps right along the bottom row, then the wall
  ASSERT_TRUE(tmux.Shows("Oof.  Darn Wall.")) << tmux.Pane();
  tmux.Keys("442");  // back to the doorway and out through it
  for (int i = 0; i < 400 && !folder.Has("exit.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(folder.Get("exit.txt"), "0\n");
}

TEST(KivLocalPlay, OnAnEightyByTwentyFourTerminalTheStatusLineStaysAndTheSysopIsTold) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  kiv::hostsim::MakeWorld(folder.Path());
  folder.Put("NODE1.DAT", "BBSTYPE QBBS\r\n");
  folder.Put("INFO.1", HandOffText(3, 0, 0, 60, 3));
  OwnBar own;
  Tmux tmux;
  tmux.Start("cd " + folder.Path() + " && " + own.Program() + " 1; sleep 30", 24);
  ASSERT_TRUE(tmux.Shows("Welcome to the Kiv!  Make your move...")) << tmux.Pane();
  EXPECT_TRUE(tmux.Shows("This terminal is 80x24; the bar's screen is 80x25. Row 24 is not shown."))
      << tmux.Pane();
  tmux.Keys("x");  // the status line is drawn while a key is awaited
  ASSERT_TRUE(tmux.Shows("The Kiv - Node 1")) << "the notice gives way to the status line\n" << tmux.Pane();
  std::string pane = tmux.Pane();
  pane.erase(pane.find_last_not_of('\n') + 1);
  const std::string last = pane.substr(pane.rfind('\n') + 1);
  EXPECT_NE(last.find("The Kiv - Node 1"), std::string::npos) << "on the last row\n" << pane;
  tmux.Keys("Q");
}

// Waits (boundedly) for a file the pane's shell writes once the program ended.
bool Ended(const TempFolder& folder, const std::string& name) {
  for (int i = 0; i < 400 && !folder.Has(name); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return folder.Has(name);
}

// A sysop on a terminal whose type this system lacks (a newer terminal's,
// over ssh) still plays, on a known type, and is told so.
TEST(KivLocalPlay, AnUnknownTerminalTypeStillShowsTheBar) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  kiv::hostsim::MakeWorld(folder.Path());
  folder.Put("INFO.1", HandOffText(3, 0, 0, 60, 3));
  OwnBar own;
  Tmux tmux;
  tmux.Start("cd " + folder.Path() + " && TERM=xterm-nosuchterm " + own.Program() + " 1; echo $? > exit.txt; sleep 30");
  ASSERT_TRUE(tmux.Shows("Welcome to the Kiv!  Make your move...")) << tmux.Pane();
  EXPECT_TRUE(tmux.Shows("Terminal type xterm-nosuchterm is unknown here; drawn as xterm-256color."))
      << tmux.Pane();
  tmux.Keys("Q");
  ASSERT_TRUE(Ended(folder, "exit.txt")) << tmux.Pane();
  EXPECT_EQ(folder.Get("exit.txt"), "0\n");
}

// The sysop keeps a log of the run (`make play | tee log`): the bar is
// still drawn on the terminal.
TEST(KivLocalPlay, OutputToAPipeStillShowsTheBarOnTheTerminal) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  kiv::hostsim::MakeWorld(folder.Path());
  folder.Put("INFO.1", HandOffText(3, 0, 0, 60, 3));
  OwnBar own;
  Tmux tmux;
  tmux.Start("cd " + folder.Path() + " && " + own.Program() + " 1 | cat > log.txt; echo done > exit.txt; sleep 30");
  ASSERT_TRUE(tmux.Shows("Welcome to the Kiv!  Make your move...")) << tmux.Pane();
  tmux.Keys("Q");
  ASSERT_TRUE(Ended(folder, "exit.txt")) << tmux.Pane();
}

// Leaving the alternate screen takes away what the program said last; it
// is written again on the normal screen, so the sysop can read why it
// stopped: kiv's halt and kivcfg's run-time error alike.
TEST(KivLocalPlay, AHaltsReasonIsReadableAfterTheProgramEnds) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  kiv::hostsim::MakeWorld(folder.Path());
  folder.Put("INFO.1", HandOffText(3, 0, 0, 60, 3));
  std::filesystem::remove(folder.File("time.dat"));
  OwnBar own;
  Tmux tmux;
  tmux.Start("cd " + folder.Path() + " && " + own.Program() + " 1; echo $? > exit.txt; sleep 30");
  ASSERT_TRUE(Ended(folder, "exit.txt")) << tmux.Pane();
  EXPECT_NE(tmux.Pane().find("TIME.DAT GONE!"), std::string::npos) << tmux.Pane();
}

TEST(KivcfgOnItsTerminal, ARunTimeErrorIsReadableAfterItEnds) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  const std::string bin = folder.File("bin"), world = folder.File("world");
  std::filesystem::create_directories(bin);
  std::filesystem::copy_file(std::string(KIV_BIN_DIR) + "/kivcfg", bin + "/kivcfg");
  kiv::hostsim::MakeWorld(world);
  std::filesystem::remove_all(world + "/MAIL");
  folder.Put("world/MAIL", "a file where the folder should be");
  Tmux tmux;
  tmux.Start("cd " + folder.Path() + " && bin/kivcfg; echo $? > exit.txt; sleep 30");
  ASSERT_TRUE(tmux.Shows("Yes master?")) << tmux.Pane();
  tmux.Keys("i");
  ASSERT_TRUE(tmux.Shows("Directory :")) << tmux.Pane();
  tmux.Keys(world + " Enter");
  ASSERT_TRUE(Ended(folder, "exit.txt")) << tmux.Pane();
  EXPECT_NE(tmux.Pane().find("Runtime error 5"), std::string::npos) << tmux.Pane();
}

}  // namespace
