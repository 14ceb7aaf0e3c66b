// The line's I/O thread and the UART's link to it: a round that had to stop
// for want of room is followed by another without anyone waking the thread.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "door/NodeSettings.h"
#include "serial/UartDriver.h"
#include "platform/IoBus.h"
#include "platform/IoThread.h"
#include "platform/Pic8259.h"
#include "platform/Uart8250.h"

namespace kiv::platform {
namespace {

template <typename F>
bool Eventually(F f) {
  for (int i = 0; i < 500 && !f(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return f();
}

struct SocketWire {
  SocketWire() {
    socketpair(AF_UNIX, SOCK_STREAM, 0, sv);
    wire = SerialWire::FromDescriptor(sv[0], true);
  }
  ~SocketWire() { close(sv[1]); }
  std::string ReadFar(size_t want) {
    std::string got;
    while (got.size() < want) {
      pollfd p{sv[1], POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) break;
      char buf[4096];
      ssize_t n = read(sv[1], buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  int sv[2] = {-1, -1};
  std::unique_ptr<SerialWire> wire;
};

TEST(IoThread, APumpThatStoppedForRoomGetsItsNextRoundUnasked) {
  SocketWire w;
  IoThread io(*w.wire);
  std::atomic<int> rounds{0};
  io.SetPump([&] { return ++rounds < 5; });  // owes a round four times
  io.Start();
  EXPECT_TRUE(Eventually([&] { return rounds.load() >= 5; })) << "stopped after " << rounds.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(rounds.load(), 5) << "a pump that owes nothing is not run again until something happens";
}

// At the program's end the thread is left running to the process's exit,
// but only once all it held has gone out; the object may go at once.
TEST(IoThread, StopAtEndSendsEverythingQueuedBeforeItReturns) {
  SocketWire w;
  const std::string text(3 * IoThread::kQueueSize / 4, 'x');
  {
    IoThread io(*w.wire);
    io.Start();
    ASSERT_EQ(io.QueueSend(reinterpret_cast<const uint8_t*>(text.data()), text.size()), text.size());
    io.StopAtEnd();
    EXPECT_TRUE(io.SendIdle());
  }
  EXPECT_EQ(w.ReadFar(text.size()), text);
}

TEST(UartWireLink, SaysWhenTheSendQueueRanOutOfRoomAndTheRestFollows) {
  SocketWire w;
  IoThread io(*w.wire);
  IoBus bus;
  Pic8259Pair pics(bus);
  Uart8250 uart;
  const door::PortEntry port = door::kStandardPorts[0];
  bus.Attach(port.base, 8, uart);
  pics.AttachSource(port.irq, uart);
  UartWireLink link(io, uart, pics, *w.wire);
  serial::UartDriver driver(bus, pics, io);
  driver.SetPortTable(door::kStandardPorts);
  ASSERT_TRUE(driver.Open(1, 2048, 2048));
  EXPECT_FALSE(link.Pump()) << "nothing to move: the modem lines only";

  const std::string queued(IoThread::kQueueSize - 10, 'q');
  ASSERT_EQ(io.QueueSend(reinterpret_cast<const uint8_t*>(queued.data()), queued.size()), queued.size());
  const std::string text(100, 't');
  driver.SendBlock(1, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  EXPECT_TRUE(link.Pump()) << "ten bytes fitted, ninety are left in the ring";

  io.Start();
  EXPECT_EQ(w.ReadFar(queued.size() + text.size()), queued + text);
  driver.CloseAll();
  io.Stop();
}

}  // namespace
}  // namespace kiv::platform
