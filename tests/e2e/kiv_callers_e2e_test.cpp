// The built kiv with callers on today's terminals: a UTF-8 terminal, one
// asked at start-up whether it is one, and the real telnet client on a raw
// telnet socket.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "HostSim.h"
#include "e2e/KivProcess.h"
#include "e2e/TwoScreens.h"
#include "support/CallerScreen.h"
#include "support/TempFolder.h"

using namespace kiv::test;

namespace {

constexpr int kPlayer = 3;
const std::string kWelcome = "Welcome to the Kiv!  Make your move...";
constexpr char kFace = 1;

// A host world with one remote caller and the given node file.
struct World {
  explicit World(const std::string& nodeFile) {
    kiv::hostsim::MakeWorld(folder.Path());
    folder.Put("NODE1.DAT", nodeFile);
    folder.Put("INFO.1", HandOffText(kPlayer, 1, 38400, 60, 3));
  }
  TempFolder folder;
};

// The bar screen on both sides, settled, with the player at the door.
void ExpectTheBarScreenAlike(TwoScreens& screens, KivProcess& kiv) {
  ASSERT_TRUE(screens.CallerHas(67, 20, kFace)) << kiv.Errors();
  ASSERT_TRUE(screens.CallerShows(22, kWelcome));
  EXPECT_EQ(screens.Settle(), "") << "the bar screen";
}

TEST(KivUtf8Caller, TheBarScreenRendersAsTheSysopSeesItCellForCell) {
  Pty console(80, 25);
  ASSERT_TRUE(console.Open());
  World world("BBSTYPE LOCAL\r\n");
  KivProcess kiv = KivProcess::OnPty(world.folder.Path(), {"1", "--charset=utf8", "--console=" + console.Path()},
                                     {"TERM=xterm-256color"});
  ASSERT_TRUE(kiv.Started());
  TwoScreens screens(kiv.Master(), console.Master(), CallerScreen::Bytes::Utf8);
  ExpectTheBarScreenAlike(screens, kiv);
  // The frame's corners, the face and the time box's frame, read back as
  // the code page: nothing of them was lost on the way.
  EXPECT_EQ(static_cast<uint8_t>(screens.caller.RowText(20)[66]), 1);
  EXPECT_NE(screens.caller.RowText(1).find('\xc9'), std::string::npos) << screens.caller.RowText(1);
  kiv.SendCaller("8");
  ASSERT_TRUE(screens.CallerHas(67, 19, kFace));
  EXPECT_EQ(screens.Settle(), "") << "after a step";
  kiv.SendCaller("q");
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
}

// With auto, kiv asks before anything else is sent; the test's terminal
// answers as a UTF-8 one does, or not at all.
struct AutoCase {
  const char* name;
  std::string answer;  // empty: no answer
  CallerScreen::Bytes shown;
};
void PrintTo(const AutoCase& c, std::ostream* os) { *os << c.name; }

class KivAutoCharset : public testing::TestWithParam<AutoCase> {};

TEST_P(KivAutoCharset, TheAnswerDecidesTheCharset) {
  Pty console(80, 25);
  ASSERT_TRUE(console.Open());
  World world("BBSTYPE LOCAL\r\nCHARSET auto\r\n");
  KivProcess kiv = KivProcess::OnPty(world.folder.Path(), {"1", "--console=" + console.Path()},
                                     {"TERM=xterm-256color"});
  ASSERT_TRUE(kiv.Started());
  const std::string asked = kiv.ReadCaller(kPatienceMs, "\x1b[6n");
  ASSERT_NE(asked.find("\xc3\xa9\x1b[6n"), std::string::npos) << "the question comes first";
  if (!GetParam().answer.empty()) kiv.SendCaller(GetParam().answer);
  TwoScreens screens(kiv.Master(), console.Master(), GetParam().shown);
  screens.caller.Feed(asked);
  ExpectTheBarScreenAlike(screens, kiv);
  kiv.SendCaller("q");
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, KivAutoCharset,
    testing::Values(AutoCase{"AnswersOneColumnOn", "\x1b[24;2R", CallerScreen::Bytes::Utf8},
                    AutoCase{"AnswersTwoColumnsOn", "\x1b[24;3R", CallerScreen::Bytes::Cp437},
                    AutoCase{"DoesNotAnswer", "", CallerScreen::Bytes::Cp437}),
    [](const auto& info) { return std::string(info.param.name); });

// A terminal that reports a window of 60 x 20 to the probe is told, before
// the bar screen, that the bar needs 80 x 25.
TEST(KivAutoCharsetWindow, AProbedSmallWindowGetsTheNotice) {
  Pty console(80, 25);
  ASSERT_TRUE(console.Open());
  World world("BBSTYPE LOCAL\r\nCHARSET auto\r\n");
  KivProcess kiv = KivProcess::OnPty(world.folder.Path(), {"1", "--console=" + console.Path()},
                                     {"TERM=xterm-256color"});
  ASSERT_TRUE(kiv.Started());
  const std::string asked = kiv.ReadCaller(kPatienceMs, "\x1b[999;999H\x1b[6n");
  ASSERT_NE(asked.find("\x1b[999;999H\x1b[6n"), std::string::npos) << "the window is asked for";
  kiv.SendCaller("\x1b[24;2R\x1b[20;60R");
  TwoScreens screens(kiv.Master(), console.Master(), CallerScreen::Bytes::Utf8);
  ASSERT_TRUE(screens.CallerShows(2, "Yours is 60 x 20.")) << kiv.Errors();
  EXPECT_EQ(screens.caller.RowTrimmed(1), "The bar needs a window of 80 x 25.");
  kiv.SendCaller(" ");
  ASSERT_TRUE(screens.CallerShows(22, kWelcome));
  kiv.SendCaller("q");
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
}

// The telnet client in a pseudo-terminal of its own, connected to a port
// the test listens on; kiv gets the accepted socket.
class TelnetClient {
 public:
  explicit TelnetClient(int cols = 80, int rows = 25) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(listen_, 1) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    const std::string port = std::to_string(ntohs(a.sin_port));
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const std::string slave = ::ptsname(master_);
    Resize(cols, rows);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      const int s = ::open(slave.c_str(), O_RDWR);
      if (s < 0) _exit(126);
      ::ioctl(s, TIOCSCTTY, 0);
      for (int fd = 0; fd < 3; ++fd) ::dup2(s, fd);
      ::setenv("TERM", "xterm", 1);
      ::execlp("telnet", "telnet", "127.0.0.1", port.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    pollfd p{listen_, POLLIN, 0};
    if (::poll(&p, 1, kPatienceMs) == 1) socket_ = ::accept(listen_, nullptr, nullptr);
  }
  ~TelnetClient() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {listen_, master_, socket_})
      if (fd >= 0) ::close(fd);
  }
  bool Connected() const { return socket_ >= 0; }
  int Socket() const { return socket_; }
  int Terminal() const { return master_; }
  void Type(const std::string& keys) { (void)!::write(master_, keys.data(), keys.size()); }
  // The caller's window changes; the client tells the door (NAWS).
  void Resize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }
  // The socket belongs to kiv once it is started.
  void HandOver() {
    ::close(socket_);
    socket_ = -1;
  }

 private:
  int listen_ = -1, master_ = -1, socket_ = -1;
  pid_t pid_ = -1;
};

TEST(KivOverTelnet, TheRealClientWalksTypesANameAndNoNegotiationReachesTheBar) {
  Pty console(80, 25);
  ASSERT_TRUE(console.Open());
  World world("BBSTYPE LOCAL\r\nLINE telnet:fd:0\r\n");
  TelnetClient telnet;
  ASSERT_TRUE(telnet.Connected()) << "telnet did not connect (is the telnet package installed?)";
  KivProcess kiv = KivProcess::OnDescriptor(world.folder.Path(), {"1", "--console=" + console.Path()}, telnet.Socket());
  ASSERT_TRUE(kiv.Started());
  telnet.HandOver();
  TwoScreens screens(telnet.Terminal(), console.Master());
  ASSERT_TRUE(screens.CallerHas(67, 20, kFace)) << kiv.Errors();
  ASSERT_TRUE(screens.CallerShows(22, kWelcome));
  EXPECT_EQ(screens.Settle(), "") << "the bar screen through telnet";

  // One key walks at once: the client is in character mode and does not echo.
  telnet.Type("8");
  ASSERT_TRUE(screens.CallerHas(67, 19, kFace));
  telnet.Type("\x1b[D");  // and the arrow keys walk
  ASSERT_TRUE(screens.CallerHas(66, 19, kFace));
  EXPECT_EQ(screens.Settle(), "") << "after the walk";

  // The sysop opens a chat (ALT-C on the sysop's terminal); the caller types
  // a name, mends it with the backspace key (DEL) and ends the line.
  (void)!::write(console.Master(), "\x1b" "c", 2);
  const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
  while (screens.sysop.RowText(2).find("Higher Being") == std::string::npos && MsLeft(end) > 0) screens.Read(50);
  telnet.Type("Zedd\x7f\x7f" "d Lorne\rhi");
  while (screens.sysop.RowTrimmed(5) != "  hi" && MsLeft(end) > 0) screens.Read(50);
  EXPECT_EQ(screens.sysop.RowTrimmed(4), "  Zed Lorne");
  EXPECT_EQ(screens.sysop.RowTrimmed(5), "  hi") << "one Enter, and no stray key after it";
  bool callerSawIt = false;
  // The chat does not clear the caller's screen: the bar's cells stay right of the text.
  // The caller's copy comes through the telnet client, a step behind the sysop's.
  auto callerHasIt = [&] {
    for (int row = 1; row <= 24; ++row)
      if (screens.caller.RowText(row).rfind("  Zed Lorne", 0) == 0) return true;
    return false;
  };
  while (!callerHasIt() && MsLeft(end) > 0) screens.Read(50);
  callerSawIt = callerHasIt();
  std::string rows;
  for (int row = 1; row <= 24; ++row) rows += screens.caller.RowTrimmed(row) + "\n";
  EXPECT_TRUE(callerSawIt) << "the caller sees the name as the bar echoes it:\n" << rows;
  EXPECT_EQ(rows.find("Zedd"), std::string::npos) << "and no echo of the client's own";
  (void)!::write(console.Master(), "\x1b", 1);  // the sysop ends the chat
  while (screens.sysop.RowText(8).find("MORE") == std::string::npos && MsLeft(end) > 0) screens.Read(50);
  (void)!::write(console.Master(), "k", 1);
  // The caller's screen keeps the chat until the bar is drawn again.
  telnet.Type("r");
  EXPECT_EQ(screens.Settle(), "") << "the bar drawn again after the chat";

  telnet.Type("q");
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
}

// The real client in a window of 40 x 25 tells the door its size: the
// caller is told, on a screen that fits, before the bar; a window made big
// enough later gets the screen drawn again, cell for cell as the sysop's.
TEST(KivOverTelnet, ASmallWindowIsToldAndAResizeRedraws) {
  Pty console(80, 25);
  ASSERT_TRUE(console.Open());
  World world("BBSTYPE LOCAL\r\nLINE telnet:fd:0\r\n");
  TelnetClient telnet(40, 25);
  ASSERT_TRUE(telnet.Connected()) << "telnet did not connect (is the telnet package installed?)";
  KivProcess kiv = KivProcess::OnDescriptor(world.folder.Path(), {"1", "--console=" + console.Path()}, telnet.Socket());
  ASSERT_TRUE(kiv.Started());
  telnet.HandOver();
  TwoScreens screens(telnet.Terminal(), console.Master());
  ASSERT_TRUE(screens.CallerShows(1, "The bar needs a window of 80 x 25.")) << kiv.Errors();
  ASSERT_TRUE(screens.CallerShows(2, "Yours is 40 x 25."));
  const std::string expected[] = {"The bar needs a window of 80 x 25.", "Yours is 40 x 25.", "",
                                  "Press a key to go on anyway,", "or Q to go back."};
  EXPECT_EQ(screens.Settle(), "") << "the notice on both screens";
  const PcColour white{15, 0}, blue{9, 0}, cyan{11, 0};
  for (int row = 1; row <= 5; ++row) {
    EXPECT_EQ(screens.caller.RowTrimmed(row), expected[row - 1]);
    EXPECT_LE(screens.caller.RowTrimmed(row).size(), 40u);
  }
  EXPECT_EQ(screens.caller.ColourAt(1, 1), white);
  EXPECT_EQ(screens.caller.ColourAt(1, 2), blue);
  EXPECT_EQ(screens.caller.ColourAt(4, 5), cyan) << "the Q";
  telnet.Type(" ");
  ASSERT_TRUE(screens.CallerShows(22, kWelcome)) << kiv.Errors();
  EXPECT_EQ(screens.Settle(), "");
  // After the resize the caller is sent the whole screen again: what comes
  // then, on a terminal of its own, is the sysop's screen cell for cell.
  telnet.Resize(80, 25);
  CallerScreen redrawn;
  const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
  auto same = [&] {
    for (int row = 1; row <= 24; ++row)
      if (redrawn.RowText(row) != screens.sysop.RowText(row)) return false;
    return true;
  };
  while (!same() && MsLeft(end) > 0) {
    pollfd p{telnet.Terminal(), POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(telnet.Terminal(), buf, sizeof buf);
    if (n > 0) redrawn.Feed(std::string_view(buf, static_cast<size_t>(n)));
  }
  EXPECT_TRUE(same()) << "the bar screen drawn again after the resize";
  EXPECT_EQ(redrawn.RowText(20)[66], kFace);
  EXPECT_EQ(redrawn.ColourAt(1, 22), screens.sysop.ColourAt(1, 22));
  EXPECT_EQ(redrawn.ColourAt(67, 20), screens.sysop.ColourAt(67, 20));
  ASSERT_TRUE(screens.CallerHas(67, 20, kFace));
  telnet.Type("q");
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
}

// Q at the notice goes back to the BBS before the visit begins.
TEST(KivOverTelnet, QAtTheWindowNoticeGoesBack) {
  Pty console(80, 25);
  ASSERT_TRUE(console.Open());
  World world("BBSTYPE LOCAL\r\nLINE telnet:fd:0\r\n");
  TelnetClient telnet(80, 20);
  ASSERT_TRUE(telnet.Connected());
  KivProcess kiv = KivProcess::OnDescriptor(world.folder.Path(), {"1", "--console=" + console.Path()}, telnet.Socket());
  ASSERT_TRUE(kiv.Started());
  telnet.HandOver();
  TwoScreens screens(telnet.Terminal(), console.Master());
  ASSERT_TRUE(screens.CallerShows(2, "Yours is 80 x 20.")) << kiv.Errors();
  telnet.Type("q");
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
  EXPECT_EQ(screens.caller.RowText(22).find(kWelcome), std::string::npos);
}

}  // namespace
