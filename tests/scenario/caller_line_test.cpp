#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "compose/FullKit.h"
#include "support/ScreenHelpers.h"
#include "support/TempFolder.h"
#include "term/CallerLine.h"

using namespace kiv;

namespace {

// The door in-process with its caller on a socket pair: the real serial layer
// and driver, real time (the drivers' I/O thread is real too), files in a
// folder of the test's own.
struct SocketCaller {
  explicit SocketCaller(const std::string& nodeFile) : files(folder.Path()), video(screen) {
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
    folder.Put("NODE1.DAT", nodeFile);
    std::string info;
    for (int i = 1; i <= 16; ++i) info += "x\r\n";
    folder.Put("INFO.1", info + "4\r\n1\r\n38400\r\n60\r\n3\r\n");
  }
  ~SocketCaller() {
    if (sv[0] >= 0) ::close(sv[0]);
    ::close(sv[1]);
  }
  platform::Platform Get() {
    return platform::Platform{screen, keyboard, clock, files, exits, random, speaker, video, console};
  }
  void FarEndSends(const std::string& bytes) const {
    ASSERT_EQ(::write(sv[0], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void FarEndHangsUp() {
    ::close(sv[0]);
    sv[0] = -1;
  }
  // Waits (boundedly) until the line holds the first byte sent.
  static bool Arrived(term::CallerLine& line) {
    for (int i = 0; i < 1000 && !line.DataWaiting(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return line.DataWaiting();
  }
  bool LocalScreenHas(const std::string& text) const {
    for (int r = 1; r <= 25; ++r)
      if (test::RowText(screen, r).find(text) != std::string::npos) return true;
    return false;
  }

  test::TempFolder folder;
  int sv[2] = {-1, -1};
  platform::TextScreen screen;
  platform::Keyboard keyboard;
  platform::SystemClock clock;
  platform::LinuxDosFiles files;
  platform::ExitChain exits;
  platform::SeededRandom random{7};
  platform::Speaker speaker;
  platform::VideoBios video;
  platform::HeadlessConsole console;
};

TEST(CallerOnASocket, KeysArriveDecodedAndAHangUpEndsTheVisit) {
  for (const char* driver : {"", "FOSSIL\r\n"}) {
    SCOPED_TRACE(*driver ? "FOSSIL driver" : "internal driver");
    SocketCaller c(std::string("BBSTYPE LOCAL\r\n") + driver);
    compose::FullKit full(c.Get(), {"1", "--line=fd:" + std::to_string(c.sv[1])});
    Kit& kit = full.Kit();
    std::vector<int> keys;
    int code = -1;
    try {
      full.KitStartup();
      ASSERT_NE(kit.output.Line(), nullptr);
      // Up twice (with and without a count), back-tab, Ctrl-N, Tab, a lone ESC.
      c.FarEndSends("\x1b[A\x1b[1A\x1b[Z\x0e\t\x1b");
      ASSERT_TRUE(SocketCaller::Arrived(*kit.output.Line()));
      for (;;) {
        keys.push_back(kit.input.ReadChar());
        if (keys.size() == 4) c.FarEndHangsUp();
        ASSERT_LE(keys.size(), 4u) << "a key after the hang-up: " << keys.back();
      }
    } catch (const platform::ProgramEnd& end) {
      code = kit.pf.exits.Run(end.code);
    }
    EXPECT_EQ(keys, (std::vector<int>{5, 5, '.', 27}));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(c.LocalScreenHas("Carrier Dropped, returning to BBS."));
  }
}

}  // namespace
