// `hostsim serve` as a small BBS: real telnet clients call a port of its
// choosing, each gets a node and a player of its own, and a caller past the
// last node is told they are busy.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>

#include "HostSim.h"
#include "bar/BarRecords.h"
#include "e2e/KivProcess.h"
#include "support/CallerScreen.h"
#include "support/TempFolder.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kPatienceMs = 30000;
const std::string kWelcome = "Welcome to the Kiv!  Make your move...";

// The telnet client on a pseudo-terminal of its own, calling the port.
class TelnetCaller {
 public:
  explicit TelnetCaller(int port)
      : p_(KivProcess::OnPty("/", {"127.0.0.1", std::to_string(port)}, {"TERM=xterm"}, "/usr/bin/telnet")) {}
  // Reads the caller's screen until a row holds `text`.
  bool Shows(const std::string& text) {
    const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (!Has(text)) {
      if (Clock::now() > end) return false;
      screen_.Feed(p_.ReadCaller(50));
    }
    return true;
  }
  void Type(const std::string& keys) { p_.SendCaller(keys); }
  // Whether the client ended, as it does when the other side hangs up.
  bool HungUp() { return p_.Wait(kPatienceMs).has_value(); }
  std::string Screen() const {
    std::string all;
    for (int r = 1; r <= CallerScreen::kRows; ++r) all += screen_.RowTrimmed(r) + "\n";
    return all;
  }

 private:
  bool Has(const std::string& text) const {
    for (int r = 1; r <= CallerScreen::kRows; ++r)
      if (screen_.RowText(r).find(text) != std::string::npos) return true;
    return false;
  }
  KivProcess p_;
  CallerScreen screen_;
};

// A bare connection: everything the front says until it hangs up.
std::string CallAndListen(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string heard;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    timeval t{kPatienceMs / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    char buf[512];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) heard.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return heard;
}

bar::PlayerTable Days(const std::string& file) {
  const std::string bytes = ReadFile(file);
  std::array<uint8_t, bar::kPlayerFileSize> b{};
  if (bytes.size() == b.size()) std::copy(bytes.begin(), bytes.end(), b.begin());
  return bar::DecodePlayers(b);
}

TEST(HostsimServe, TwoTelnetCallersAreTwoNodesAndTwoPlayersAndAThirdIsToldTheNodesAreBusy) {
  TempFolder root;
  const std::string world = root.File("world"), bar = root.File("bar");
  hostsim::MakeWorld(world, {4, 5, 1, 1});
  fs::create_directories(bar);
  KivProcess front = KivProcess::OnPty(root.Path(),
                                       {"serve", "--world", world, "--port", "0", "--nodes", "2", "--bin", KIV_BIN_DIR,
                                        "--bar-dir=" + bar},
                                       {}, "hostsim");
  std::string log = front.ReadCaller(kPatienceMs, "nodes 1-2");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex("on 127\\.0\\.0\\.1:([0-9]+), nodes 1-2"))) << log << front.Errors();
  const int port = std::stoi(m[1]);

  TelnetCaller first(port);
  ASSERT_TRUE(first.Shows("node 1 of 2.")) << first.Screen();
  ASSERT_TRUE(first.Shows("Player number or name (new for a new player):")) << first.Screen();
  first.Type("2\r");
  ASSERT_TRUE(first.Shows(kWelcome)) << first.Screen() << front.Errors();

  {
    // One player is on one node at a time.
    TelnetCaller again(port);
    ASSERT_TRUE(again.Shows("node 2 of 2.")) << again.Screen();
    again.Type("nobody\r");
    ASSERT_TRUE(again.Shows("No player nobody here.")) << again.Screen();
    again.Type("2\r");
    ASSERT_TRUE(again.Shows("Player 2 is on another node already.  Goodbye.")) << again.Screen();
    ASSERT_TRUE(again.HungUp());
  }
  TelnetCaller second(port);
  ASSERT_TRUE(second.Shows("node 2 of 2.")) << second.Screen();
  second.Type("new\r");
  ASSERT_TRUE(second.Shows("Name for the new player")) << second.Screen();
  second.Type("Zed Lorne\r");
  ASSERT_TRUE(second.Shows(kWelcome)) << second.Screen() << front.Errors();

  EXPECT_NE(CallAndListen(port).find("All nodes are busy."), std::string::npos);

  first.Type("q");
  second.Type("q");
  const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
  while ((log.find("node 1: player") == std::string::npos || log.find("node 2: player") == std::string::npos) &&
         Clock::now() < end)
    log += front.ReadCaller(100);
  EXPECT_TRUE(std::regex_search(log, std::regex("node 1: player 2 \\([^)]+\\), exit code 0, [0-9]+ s"))) << log;
  EXPECT_TRUE(std::regex_search(log, std::regex("node 2: player 5 \\(Zed Lorne\\), exit code 0, [0-9]+ s"))) << log;
  EXPECT_NE(log.find("a caller found all 2 nodes busy"), std::string::npos) << log;
  EXPECT_NE(log.find("node 2: player 2 is on another node"), std::string::npos) << log;
  EXPECT_EQ(hostsim::ReadPlayer(world, 5).name, "Zed Lorne");
  const bar::PlayerTable days = Days(bar + "/kivplay.dat");
  EXPECT_EQ(days[2].dayStamp, 1) << "the first caller's day is kept";
  EXPECT_EQ(days[5].dayStamp, 1) << "the second caller's day is kept";

  // A node freed is the next caller's: node 1 again. A stop of the front
  // hangs up the visit, and its day is kept too.
  TelnetCaller third(port);
  ASSERT_TRUE(third.Shows("node 1 of 2.")) << third.Screen();
  third.Type("3\r");
  ASSERT_TRUE(third.Shows(kWelcome)) << third.Screen() << front.Errors();
  ::kill(front.Pid(), SIGTERM);
  std::string rest;
  EXPECT_EQ(front.Wait(kPatienceMs, nullptr, &rest), 0) << log << rest;
  EXPECT_NE(rest.find("hostsim: stopping; 1 caller(s) hung up"), std::string::npos) << rest;
  EXPECT_TRUE(std::regex_search(rest, std::regex("node 1: player 3 \\([^)]+\\), exit code [0-9]+, [0-9]+ s"))) << rest;
  EXPECT_EQ(Days(bar + "/kivplay.dat")[3].dayStamp, 1) << "the day of a visit hung up is kept";
}

// A listening socket handed over as systemd does (descriptor 3, LISTEN_FDS,
// LISTEN_PID) is the one served, whatever --port says.
TEST(HostsimServe, ServesTheSocketSystemdHandsOver) {
  TempFolder root;
  const std::string world = root.File("world");
  hostsim::MakeWorld(world, {4, 5, 1, 1});
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);  // inherited by the front
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), len), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
  const int port = ntohs(a.sin_port);
  const std::string command = "exec 3<&" + std::to_string(listener) + "; LISTEN_PID=$$ LISTEN_FDS=1 exec " KIV_BIN_DIR
                              "/hostsim serve --world " + world + " --port 1 --nodes 1 --bar-dir=" + root.Path();
  KivProcess front = KivProcess::OnPty(root.Path(), {"-c", command}, {}, "/bin/sh");
  ::close(listener);
  const std::string log = front.ReadCaller(kPatienceMs, "nodes 1-1");
  EXPECT_NE(log.find("on 127.0.0.1:" + std::to_string(port) + ", nodes 1-1"), std::string::npos)
      << log << front.Errors();
  TelnetCaller caller(port);
  EXPECT_TRUE(caller.Shows("node 1 of 1.")) << caller.Screen();
  ::kill(front.Pid(), SIGTERM);
  EXPECT_EQ(front.Wait(kPatienceMs), 0);
}

}  // namespace
}  // namespace kiv::test
