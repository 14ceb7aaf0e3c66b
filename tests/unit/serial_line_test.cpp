// Both drivers end to end over a socket pair: the far end is the caller.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "door/NodeSettings.h"
#include "serial/SerialLayer.h"
#include "support/LocalKit.h"
#include "support/TestPlatform.h"

namespace kiv::serial {
namespace {

using Driver = SerialLayer::Driver;

// Generous bounded wait for something another thread does.
template <typename F>
bool Eventually(F f) {
  for (int i = 0; i < 500; ++i) {
    if (f()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return f();
}

std::string ReadFar(int fd, size_t want) {
  std::string got;
  while (got.size() < want) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    char buf[256];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

class SocketLine : public ::testing::TestWithParam<Driver> {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv_), 0);
    node_.comPort = 1;
    node_.baudRate = 38400;
    node_.portTable = door::kStandardPorts;
    layer_.AttachWire(platform::SerialWire::FromDescriptor(sv_[0], true));
    layer_.SetInputWake([this] { ++wakes_; });
    layer_.SetPortTable(node_.portTable);
    if (GetParam() == Driver::Fossil) layer_.SelectFossil();
    layer_.OpenCallerLine();
  }
  void TearDown() override {
    if (sv_[1] >= 0) close(sv_[1]);
  }
  void HangUp() {
    close(sv_[1]);
    sv_[1] = -1;
  }

  int sv_[2] = {-1, -1};
  test::TestPlatform tp_;
  test::LocalKit kit_{tp_.Get()};
  door::NodeSettings node_;
  SerialLayer layer_{node_, kit_.input, kit_.pf.clock};
  std::atomic<int> wakes_{0};
};

size_t ThreadsOfThisProcess() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// The internal driver's line gets its thread when the program first looks
// for input: a first screen drawn before that, more than the send ring
// holds, goes out from the program's own rounds. A FOSSIL's queue reaches
// the wire through its thread alone, started with the line.
TEST_P(SocketLine, TheFirstScreenGoesOutBeforeTheLineHasAThread) {
  const size_t threads = ThreadsOfThisProcess();
  std::string screen;
  for (int i = 0; i < 3100; ++i) screen.push_back(static_cast<char>('a' + i % 26));
  layer_.SendText(screen);
  layer_.Push();
  EXPECT_EQ(ReadFar(sv_[1], screen.size()), screen);
  EXPECT_EQ(ThreadsOfThisProcess(), threads);

  ASSERT_EQ(write(sv_[1], "k", 1), 1);
  EXPECT_TRUE(Eventually([&] { return layer_.DataWaiting(); }));
  EXPECT_EQ(layer_.Receive(), 'k');
  EXPECT_EQ(ThreadsOfThisProcess(), threads + (GetParam() == Driver::Internal ? 1 : 0));
}

TEST_P(SocketLine, BytesTravelBothWaysUntouched) {
  EXPECT_TRUE(layer_.OpenResult());
  EXPECT_TRUE(layer_.Carrier());
  const std::string in = "6\r\x1b[A\xff\x00z";
  ASSERT_EQ(write(sv_[1], in.data(), in.size()), static_cast<ssize_t>(in.size()));
  std::string got;
  ASSERT_TRUE(Eventually([&] {
    while (layer_.DataWaiting()) got.push_back(static_cast<char>(layer_.Receive()));
    return got.size() >= in.size();
  }));
  EXPECT_EQ(got, in);
  // the idle wait would have been woken (at the end of the I/O round, which
  // may finish just after the bytes became readable)
  EXPECT_TRUE(Eventually([&] { return wakes_.load() > 0; }));
  EXPECT_EQ(layer_.Receive(), 0);

  std::string out;
  for (int i = 0; i < 3000; ++i) out.push_back(static_cast<char>(i * 7));
  // the caller reads while we send, as a terminal does: a socket holding
  // thousands of one-byte writes fills up long before their bytes do
  std::string far;
  std::thread reader([&] { far = ReadFar(sv_[1], out.size()); });
  for (char c : out) layer_.Send(static_cast<uint8_t>(c));
  layer_.SerialFlush();
  reader.join();
  EXPECT_EQ(far, out);
}

TEST_P(SocketLine, CarrierDropsWhenTheCallerHangsUp) {
  ASSERT_TRUE(layer_.Carrier());
  int before = wakes_.load();
  HangUp();
  EXPECT_TRUE(Eventually([&] { return !layer_.Carrier(); }));
  EXPECT_TRUE(Eventually([&] { return wakes_.load() > before; }));
  // closing after the caller has gone must not wait for him
  layer_.CloseCallerLine();
  EXPECT_FALSE(layer_.PortOpen());
}

TEST_P(SocketLine, BytesSentBeforeTheHangUpAreStillRead) {
  ASSERT_EQ(write(sv_[1], "bye", 3), 3);
  HangUp();
  ASSERT_TRUE(Eventually([&] { return !layer_.Carrier(); }));
  std::string got;
  while (layer_.DataWaiting()) got.push_back(static_cast<char>(layer_.Receive()));
  EXPECT_EQ(got, "bye");
}

INSTANTIATE_TEST_SUITE_P(Drivers, SocketLine, ::testing::Values(Driver::Internal, Driver::Fossil),
                         [](const auto& info) { return info.param == Driver::Fossil ? "Fossil" : "Internal"; });

// A packet socket keeps every write of the door apart, so the far end can
// count them: the bytes of many write calls go out in as few as it takes.
class PacketLine : public ::testing::TestWithParam<Driver> {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sv_), 0);
    node_.comPort = 1;
    node_.baudRate = 38400;
    layer_.AttachWire(platform::SerialWire::FromDescriptor(sv_[0], true));
    layer_.SetPortTable(door::kStandardPorts);
    if (GetParam() == Driver::Fossil) layer_.SelectFossil();
    layer_.OpenCallerLine();
  }
  void TearDown() override { close(sv_[1]); }
  // The door's writes that arrive within ms of each other.
  std::vector<std::string> Writes(int ms = 300) {
    std::vector<std::string> got;
    for (;;) {
      pollfd p{sv_[1], POLLIN, 0};
      if (poll(&p, 1, ms) <= 0) return got;
      char buf[8192];
      ssize_t n = recv(sv_[1], buf, sizeof buf, 0);
      if (n <= 0) return got;
      got.emplace_back(buf, static_cast<size_t>(n));
    }
  }
  static std::string Joined(const std::vector<std::string>& parts) {
    std::string all;
    for (const std::string& p : parts) all += p;
    return all;
  }

  int sv_[2] = {-1, -1};
  test::TestPlatform tp_;
  test::LocalKit kit_{tp_.Get()};
  door::NodeSettings node_;
  SerialLayer layer_{node_, kit_.input, kit_.pf.clock};
};

TEST_P(PacketLine, ManyWriteCallsGoOutAsOneWriteWhenTheProgramWaits) {
  std::string text;
  for (int i = 0; i < 60; ++i) {
    const std::string piece = "\x1b[" + std::to_string(i % 24 + 1) + ";1frow " + std::to_string(i);
    layer_.SendText(piece);
    text += piece;
  }
  ASSERT_LT(text.size(), SerialLayer::kRingSize);
  EXPECT_TRUE(Writes(100).empty()) << "nothing goes out before the program waits";
  tp_.clock.Sleep(1);
  EXPECT_EQ(Writes(), (std::vector<std::string>{text}));
}

TEST_P(PacketLine, MoreThanARingGoesOutInAFewWritesAndWholeAtTheFlush) {
  std::vector<std::string> pieces;
  std::string text;
  for (int i = 0; text.size() < 3 * SerialLayer::kRingSize + 100; ++i) {
    pieces.emplace_back(64, static_cast<char>('a' + i % 26));
    text += pieces.back();
  }
  // The caller reads while the door sends: a packet socket that nobody
  // reads fills up after a few hundred small writes and would hold the
  // flush for ever, whatever the batching.
  std::vector<std::string> writes;
  std::thread reader([&] {
    for (size_t got = 0; got < text.size();) {
      pollfd p{sv_[1], POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) return;
      char buf[8192];
      const ssize_t n = recv(sv_[1], buf, sizeof buf, 0);
      if (n <= 0) return;
      writes.emplace_back(buf, static_cast<size_t>(n));
      got += static_cast<size_t>(n);
    }
  });
  for (const std::string& piece : pieces) layer_.SendText(piece);
  layer_.SerialFlush();
  reader.join();
  EXPECT_EQ(Joined(writes), text);
  // A ring's worth a write, not a byte or a call; how the rounds of the
  // I/O thread fall between the pushes depends on the scheduler.
  EXPECT_LT(writes.size() * 4, pieces.size()) << writes.size() << " writes for " << pieces.size() << " calls";
}

// A write that crosses a ring's worth hands over exactly a ring's worth:
// the driver takes it whole into its empty ring, and the door never waits
// in the middle of a screen for the few bytes beyond.
TEST_P(PacketLine, AWriteOverTheRingsEdgeHandsOverARingsWorthAndKeepsTheRest) {
  const std::string first(SerialLayer::kRingSize - 48, 'a'), second(100, 'b');
  layer_.SendText(first);
  layer_.SendText(second);
  EXPECT_EQ(Joined(Writes()), first + second.substr(0, 48));
  tp_.clock.Sleep(1);
  EXPECT_EQ(Joined(Writes()), second.substr(48));
}

INSTANTIATE_TEST_SUITE_P(Drivers, PacketLine, ::testing::Values(Driver::Internal, Driver::Fossil),
                         [](const auto& info) { return info.param == Driver::Internal ? "Internal" : "Fossil"; });

TEST_P(SocketLine, TheLastScreenReachesASlowCallerAfterTheLineCloses) {
  int small = 4096;
  std::string out;
  for (int i = 0; i < 3000; ++i) out.push_back(static_cast<char>('A' + i % 50));
  std::string far;
  std::thread reader;
  {
    // a line of its own on a small socket that the caller is not reading yet
    SerialLayer closing{node_, kit_.input, kit_.pf.clock};
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(pair[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    closing.AttachWire(platform::SerialWire::FromDescriptor(pair[0], true));
    closing.SetPortTable(node_.portTable);
    if (GetParam() == Driver::Fossil) closing.SelectFossil();
    closing.OpenCallerLine();
    for (char c : out) closing.Send(static_cast<uint8_t>(c));
    // the caller starts reading a little after the door has let go
    reader = std::thread([&, fd = pair[1]] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      far = ReadFar(fd, out.size());
      close(fd);
    });
    if (GetParam() == Driver::Internal) closing.CloseCallerLine();
  }
  reader.join();
  EXPECT_EQ(far, out);
}

// After the caller has gone, output is thrown away rather than ending the
// program: the orderly end still writes to the caller before it saves.
TEST_P(SocketLine, SendingToAGoneCallerDropsTheBytes) {
  HangUp();
  ASSERT_TRUE(Eventually([&] { return !layer_.Carrier(); }));
  for (int i = 0; i < 5000; ++i) layer_.Send('x');
  layer_.CloseCallerLine();
  EXPECT_FALSE(layer_.PortOpen());
}

// The usual BBS hand-off: the caller on a pseudo-terminal.
class PtyLine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    node_.comPort = 1;
    node_.baudRate = 38400;
  }
  void TearDown() override {
    if (master_ >= 0) close(master_);
    close(slave_);
  }
  std::unique_ptr<SerialLayer> OpenLayer() {
    auto layer = std::make_unique<SerialLayer>(node_, kit_.input, kit_.pf.clock);
    layer->AttachWire(platform::SerialWire::FromDescriptor(slave_));
    layer->SetPortTable(door::kStandardPorts);
    layer->OpenCallerLine();
    return layer;
  }
  int master_ = -1, slave_ = -1;
  test::TestPlatform tp_;
  test::LocalKit kit_{tp_.Get()};
  door::NodeSettings node_;
};

TEST_F(PtyLine, RawForTheVisitAndRestoredAfter) {
  termios before{};
  ASSERT_EQ(tcgetattr(slave_, &before), 0);
  ASSERT_TRUE(before.c_lflag & ECHO);
  {
    auto layer = OpenLayer();
    termios t{};
    ASSERT_EQ(tcgetattr(slave_, &t), 0);
    EXPECT_FALSE(t.c_lflag & (ECHO | ICANON | ISIG));
    EXPECT_FALSE(t.c_iflag & (ICRNL | IXON));
    EXPECT_FALSE(t.c_oflag & OPOST);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));

    // CR, LF and control bytes pass untouched both ways
    const std::string in = "x\ry\nz\x03\x1a";
    ASSERT_EQ(write(master_, in.data(), in.size()), static_cast<ssize_t>(in.size()));
    std::string got;
    ASSERT_TRUE(Eventually([&] {
      while (layer->DataWaiting()) got.push_back(static_cast<char>(layer->Receive()));
      return got.size() >= in.size();
    }));
    EXPECT_EQ(got, in);
    for (char c : std::string("a\nb\r\n")) layer->Send(static_cast<uint8_t>(c));
    layer->SerialFlush();
    EXPECT_EQ(ReadFar(master_, 5), "a\nb\r\n");
    layer->CloseCallerLine();
    termios closed{};
    ASSERT_EQ(tcgetattr(slave_, &closed), 0);
    EXPECT_EQ(closed.c_lflag, before.c_lflag);  // given back at the close
    EXPECT_FALSE(layer->Carrier());
  }
  termios after{};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST_F(PtyLine, CarrierDropsWhenTheTerminalIsHungUp) {
  auto layer = OpenLayer();
  ASSERT_TRUE(layer->Carrier());
  close(master_);
  master_ = -1;
  EXPECT_TRUE(Eventually([&] { return !layer->Carrier(); }));
}

TEST(AttachTargets, ParseEveryForm) {
  struct Case {
    const char* text;
    AttachTarget::Kind kind;
    int fd;
    const char* path;
  } cases[] = {
      {"", AttachTarget::Stdio, -1, ""},          {"stdio", AttachTarget::Stdio, -1, ""},
      {"fd:3", AttachTarget::Descriptor, 3, ""},  {"fd:", AttachTarget::Invalid, -1, ""},
      {"fd:3x", AttachTarget::Invalid, 3, ""},    {"fd:-1", AttachTarget::Invalid, -1, ""},
      {"dev:/dev/ttyS0", AttachTarget::Device, -1, "/dev/ttyS0"}, {"dev:", AttachTarget::Invalid, -1, ""},
      {"com1", AttachTarget::Invalid, -1, ""},
  };
  for (const Case& c : cases) {
    AttachTarget s = ParseAttach(c.text);
    EXPECT_EQ(s.kind, c.kind) << c.text;
    if (c.kind == AttachTarget::Descriptor) {
      EXPECT_EQ(s.fd, c.fd) << c.text;
    }
    if (c.kind == AttachTarget::Device) {
      EXPECT_EQ(s.path, c.path) << c.text;
    }
  }
}

TEST(AttachTargets, ALineThatCannotBeHadLeavesItClosedWithAReason) {
  struct Case {
    const char* attach;
    const char* reason;
  } cases[] = {{"dev:/nonexistent/ttyS9", "/nonexistent/ttyS9"},
               {"dev:/dev/null", "not a terminal"},
               {"fd:987", "descriptor 987 is not open"},
               {"modem", "stdio, fd:N or dev:PATH"}};
  for (const Case& c : cases) {
    test::TestPlatform tp;
    test::LocalKit kit{tp.Get()};
    door::NodeSettings node;
    node.comPort = 1;
    node.callerAttach = c.attach;
    SerialLayer layer{node, kit.input, kit.pf.clock};
    layer.SetPortTable(door::kStandardPorts);
    layer.OpenCallerLine();
    EXPECT_FALSE(layer.OpenResult()) << c.attach;
    EXPECT_FALSE(layer.Carrier()) << c.attach;
    EXPECT_NE(layer.AttachError().find(c.reason), std::string::npos) << layer.AttachError();
    layer.Send('x');  // goes nowhere, does not hang
    layer.CloseCallerLine();
  }
}

TEST(AttachTargets, ADescriptorClosedUnderTheLineDropsTheCarrier) {
  const int stale = 987;  // high enough that nothing here reuses it
  ASSERT_FALSE(platform::SerialWire::DescriptorOpen(stale));
  test::TestPlatform tp;
  test::LocalKit kit{tp.Get()};
  door::NodeSettings node;
  node.comPort = 1;
  SerialLayer layer{node, kit.input, kit.pf.clock};
  layer.AttachWire(platform::SerialWire::FromDescriptor(stale));
  layer.SetPortTable(door::kStandardPorts);
  layer.OpenCallerLine();
  EXPECT_TRUE(Eventually([&] { return !layer.Carrier(); }));
}

}  // namespace
}  // namespace kiv::serial
