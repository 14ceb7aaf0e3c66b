// The built kiv on a raw telnet socket, with the test as the client byte by
// byte: what the door offers and asks, what it makes of the client's terminal
// type and window, AYT, a client that offers everything over and over, and a
// flood of commands on the floor.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "HostSim.h"
#include "e2e/KivProcess.h"
#include "e2e/TwoScreens.h"
#include "support/CallerScreen.h"
#include "support/TempFolder.h"

using namespace kiv::test;

namespace {

constexpr int kPlayer = 3;
constexpr char kFace = 1;
constexpr uint8_t kIac = 255, kSb = 250, kSe = 240, kWill = 251, kWont = 252, kDo = 253, kDont = 254;
constexpr uint8_t kBinary = 0, kEcho = 1, kSga = 3, kType = 24, kNaws = 31;

std::string Cmd(uint8_t verb, uint8_t option) { return {char(kIac), char(verb), char(option)}; }
std::string Sub(uint8_t option, const std::string& bytes) {
  return std::string{char(kIac), char(kSb), char(option)} + bytes + std::string{char(kIac), char(kSe)};
}
std::string Rows(const CallerScreen& screen) {
  std::string all;
  for (int row = 1; row <= 24; ++row) all += screen.RowTrimmed(row) + "\n";
  return all;
}
std::string Naws(int cols, int rows) {
  return Sub(kNaws, {char(cols >> 8), char(cols & 255), char(rows >> 8), char(rows & 255)});
}

// The client's side of the socket: what the door sent, cut into its data
// (a doubled 255 undone, CR NUL as CR) and its commands, each kept whole.
class RawClient {
 public:
  RawClient() {
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) == 0) {
      mine_ = sv[0];
      theirs_ = sv[1];
    }
  }
  ~RawClient() {
    for (int fd : {mine_, theirs_})
      if (fd >= 0) ::close(fd);
  }
  int Theirs() const { return theirs_; }
  void HandOver() {
    ::close(theirs_);
    theirs_ = -1;
  }
  void Send(const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
      const ssize_t n = ::send(mine_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return;
      at += static_cast<size_t>(n);
      Read(0);  // the door answers while it reads; its answers must not block it
    }
  }
  // Reads for up to `ms` or until `done` holds.
  template <class Done>
  bool ReadUntil(int ms, Done done) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (MsLeft(end) == 0) return false;
      Read(20);
    }
    return true;
  }
  void Read(int ms) {
    pollfd p{mine_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return;
    char buf[8192];
    const ssize_t n = ::read(mine_, buf, sizeof buf);
    for (ssize_t i = 0; i < n; ++i) Take(static_cast<uint8_t>(buf[i]));
  }
  bool Has(const std::string& command) const {
    for (const std::string& c : commands)
      if (c == command) return true;
    return false;
  }
  int Count(const std::string& command) const {
    int n = 0;
    for (const std::string& c : commands) n += c == command;
    return n;
  }

  std::string data;        // not yet looked at
  std::string everything;  // all the data so far
  std::vector<std::string> commands;

 private:
  void Take(uint8_t b) {
    if (!unit_.empty()) {
      unit_.push_back(static_cast<char>(b));
      const uint8_t verb = static_cast<uint8_t>(unit_[1 < unit_.size() ? 1 : 0]);
      if (unit_.size() == 2 && b == kIac) {
        data.push_back(char(kIac));
        everything.push_back(char(kIac));
        unit_.clear();
      } else if (unit_.size() == 2 && verb != kSb && (verb < kWill || verb > kDont)) {
        commands.push_back(unit_);
        unit_.clear();
      } else if (unit_.size() == 3 && verb >= kWill && verb <= kDont) {
        commands.push_back(unit_);
        unit_.clear();
      } else if (verb == kSb && unit_.size() > 4 && b == kSe && uint8_t(unit_[unit_.size() - 2]) == kIac) {
        commands.push_back(unit_);
        unit_.clear();
      }
      return;
    }
    if (b == kIac) {
      unit_.push_back(char(kIac));
      return;
    }
    if (b == 0 && afterCr_) {
      afterCr_ = false;
      return;
    }
    afterCr_ = b == '\r';
    data.push_back(static_cast<char>(b));
    everything.push_back(static_cast<char>(b));
  }
  int mine_ = -1, theirs_ = -1;
  std::string unit_;
  bool afterCr_ = false;
};

struct TelnetWorld {
  explicit TelnetWorld(const std::string& charset = "cp437") {
    kiv::hostsim::MakeWorld(folder.Path());
    folder.Put("NODE1.DAT", "BBSTYPE LOCAL\r\nLINE telnet:fd:0\r\nCHARSET " + charset + "\r\n");
    folder.Put("INFO.1", HandOffText(kPlayer, 1, 38400, 60, 3));
  }
  KivProcess Start() {
    EXPECT_TRUE(console.Open());
    KivProcess kiv = KivProcess::OnDescriptor(folder.Path(), {"1", "--console=" + console.Path()}, client.Theirs());
    client.HandOver();
    return kiv;
  }
  // Answers the door's requests as a client of the given window and type.
  void Answer(int cols, int rows, const std::string& type) {
    client.Send(Cmd(kDo, kEcho) + Cmd(kDo, kSga) + Cmd(kDo, kBinary) + Cmd(kWill, kBinary) + Cmd(kWill, kNaws) +
                Naws(cols, rows) + Cmd(kWill, kType));
    ASSERT_TRUE(client.ReadUntil(kPatienceMs, [&] { return client.Has(Sub(kType, "\x01")); }))
        << "the terminal type is asked for";
    client.Send(Sub(kType, std::string(1, '\0') + type));
  }
  // Reads until the caller's screen has the face at (col, row), and for the
  // bar screen the welcome too.
  bool FaceAt(CallerScreen& screen, int col, int row) {
    return client.ReadUntil(kPatienceMs, [&] {
      screen.Feed(client.data);
      client.data.clear();
      return screen.RowText(row)[col - 1] == kFace;
    });
  }
  bool ShowsTheBar(CallerScreen& screen) {
    return FaceAt(screen, 67, 20) && client.ReadUntil(kPatienceMs, [&] {
             screen.Feed(client.data);
             client.data.clear();
             return screen.RowText(22).find("Welcome to the Kiv!") != std::string::npos;
           });
  }
  TempFolder folder;
  Pty console{80, 25};
  RawClient client;
};

TEST(KivTelnetNegotiation, OffersAndAsksForWhatACallersClientHas) {
  TelnetWorld w;
  KivProcess kiv = w.Start();
  ASSERT_TRUE(kiv.Started());
  ASSERT_TRUE(w.client.ReadUntil(kPatienceMs, [&] { return w.client.Has(Cmd(kDo, kType)); })) << kiv.Errors();
  const std::vector<std::string> offers = {Cmd(kWill, kEcho),  Cmd(kWill, kSga),  Cmd(kWill, kBinary),
                                           Cmd(kDo, kBinary), Cmd(kDo, kNaws), Cmd(kDo, kType)};
  EXPECT_EQ(w.client.commands, offers);
  w.Answer(80, 25, "ansi");
  CallerScreen screen;
  ASSERT_TRUE(w.ShowsTheBar(screen)) << kiv.Errors();
  // BINARY both ways, accepted without a word more; the bar's frame is sent
  // as the code page's own bytes.
  for (const std::string& c : w.client.commands) EXPECT_EQ(c.find(char(kDont)), std::string::npos);
  EXPECT_NE(screen.RowText(1).find('\xc9'), std::string::npos) << screen.RowText(1);
  // Are you there?
  w.client.Send("\xff\xf6");
  EXPECT_TRUE(w.client.ReadUntil(kPatienceMs, [&] { return w.client.data.find("[Yes]") != std::string::npos; }));
  w.client.Send("q");
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
}

// With CHARSET auto the terminal type decides, and the cursor report is
// never asked for.
TEST(KivTelnetNegotiation, TheTerminalTypeDecidesTheCharsetWithoutTheProbe) {
  struct Case {
    const char* type;
    CallerScreen::Bytes bytes;
  } cases[] = {{"xterm-256color", CallerScreen::Bytes::Utf8}, {"ANSI", CallerScreen::Bytes::Cp437}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TelnetWorld w("auto");
    KivProcess kiv = w.Start();
    ASSERT_TRUE(kiv.Started());
    ASSERT_TRUE(w.client.ReadUntil(kPatienceMs, [&] { return w.client.Has(Cmd(kDo, kType)); })) << kiv.Errors();
    w.Answer(80, 25, c.type);
    CallerScreen screen(c.bytes);
    ASSERT_TRUE(w.ShowsTheBar(screen)) << kiv.Errors();
    EXPECT_EQ(w.client.everything.find("\x1b[6n"), std::string::npos) << "no cursor report asked for";
    EXPECT_NE(screen.RowText(1).find('\xc9'), std::string::npos) << screen.RowText(1);
    w.client.Send("q");
    EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
  }
}

// A client that offers and asks for every option 256 times gets one answer
// to each, and the bar carries on.
TEST(KivTelnetNegotiation, EveryOptionOfferedOverAndOverIsAnsweredOnce) {
  TelnetWorld w;
  KivProcess kiv = w.Start();
  ASSERT_TRUE(kiv.Started());
  ASSERT_TRUE(w.client.ReadUntil(kPatienceMs, [&] { return w.client.Has(Cmd(kDo, kType)); })) << kiv.Errors();
  w.Answer(80, 25, "ansi");
  CallerScreen screen;
  ASSERT_TRUE(w.ShowsTheBar(screen)) << kiv.Errors();
  w.client.commands.clear();
  std::string all;
  for (int round = 0; round < 256; ++round)
    for (int option = 0; option < 256; ++option)
      for (uint8_t verb : {kWill, kDo}) all += Cmd(verb, static_cast<uint8_t>(option));
  w.client.Send(all);
  w.client.Send("8");
  ASSERT_TRUE(w.FaceAt(screen, 67, 19)) << "the key after the offers walks";
  std::map<std::string, int> answers;
  for (const std::string& c : w.client.commands) ++answers[c];
  for (const auto& [c, n] : answers) EXPECT_EQ(n, 1) << int(uint8_t(c[1])) << " " << int(uint8_t(c[2]));
  EXPECT_GT(answers.size(), 400u) << "the options the door has no use for are each refused";
  EXPECT_EQ(answers.count(Cmd(kWont, kEcho)) + answers.count(Cmd(kDont, kNaws)), 0u);
  w.client.Send("q");
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
}

// 5,000 IAC DO 24 on the floor, sent whole and in pieces, behind an empty
// receive ring and behind one kept full by a run of blanks the floor has no
// use for: the player never moves, and a key after them walks.
TEST(KivTelnetNegotiation, ABurstOfCommandsOnTheFloorNeverMovesThePlayer) {
  TelnetWorld w;
  KivProcess kiv = w.Start();
  ASSERT_TRUE(kiv.Started());
  ASSERT_TRUE(w.client.ReadUntil(kPatienceMs, [&] { return w.client.Has(Cmd(kDo, kType)); })) << kiv.Errors();
  w.Answer(80, 25, "ansi");
  CallerScreen screen;
  ASSERT_TRUE(w.ShowsTheBar(screen)) << kiv.Errors();
  std::string burst;
  for (int i = 0; i < 5000; ++i) burst += Cmd(kDo, kType);
  const std::string blanks(8192, ' ');
  for (size_t piece : {burst.size(), size_t{1}, size_t{2}, size_t{4096}}) {
    for (const std::string& before : {std::string(), blanks})
      for (size_t at = 0; at < burst.size(); at += piece) w.client.Send((at == 0 ? before : "") + burst.substr(at, piece));
  }
  // Quiet until the blanks are worked off: the door sends nothing for them.
  w.client.Read(2000);
  screen.Feed(w.client.data);
  w.client.data.clear();
  EXPECT_EQ(screen.RowText(20)[66], kFace) << "the player has not moved:\n" << Rows(screen);
  EXPECT_LE(w.client.Count(Cmd(kWont, kType)), 1);
  w.client.Send("8");
  ASSERT_TRUE(w.FaceAt(screen, 67, 19)) << kiv.Errors() << Rows(screen);
  w.client.Send("q");
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
}

}  // namespace
