// The caller's line through each driver over a socket pair: key-to-echo
// latency (far end writes a byte, the door reads it and sends it back),
// sending speed, and the processor time a connected but silent line costs.
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "door/NodeSettings.h"
#include "serial/SerialLayer.h"
#include "platform/InputSignal.h"
#include "support/LocalKit.h"
#include "support/TestPlatform.h"

namespace {

using kiv::serial::SerialLayer;
using Clock = std::chrono::steady_clock;

// User and system time of the whole process, so the echo thread and any driver threads are
// included.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

// A stream may deliver the bytes in pieces, hence the loop. The 5 seconds apply to each wait, not
// to the whole read; a timeout, an error or a closed far end gives false.
bool ReadExactly(int fd, uint8_t* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return false;
    ssize_t r = read(fd, buf + got, n - got);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

// Joins a SerialLayer on sv[0] to the benchmark's far end, sv[1]. Throughput calls the layer
// directly; Latency and Idle leave it to the echo thread.
struct Door {
  explicit Door(SerialLayer::Driver driver) {
    socketpair(AF_UNIX, SOCK_STREAM, 0, sv);
    node.comPort = 1;
    node.baudRate = 38400;
    layer.AttachWire(kiv::platform::SerialWire::FromDescriptor(sv[0], true));
    layer.SetInputWake([this] { signal.Notify(); });
    layer.SetPortTable(kiv::door::kStandardPorts);
    // The driver is chosen before the line is opened; Internal needs no call here.
    if (driver == SerialLayer::Driver::Fossil) layer.SelectFossil();
    layer.OpenCallerLine();
  }
  // The echo thread uses the layer and the signal, so it must be joined before the members are
  // destroyed.
  ~Door() {
    Stop();
    close(sv[1]);
  }
  // The door's side: echo every byte, waiting on the input signal between
  // bytes with the given slice, as the input layer's idle wait does.
  void StartEcho(int sliceMs) {
    // Set before the thread starts, or its loop could end at once.
    running = true;
    thread = std::thread([this, sliceMs] {
      while (running) {
        if (layer.DataWaiting())
          layer.Send(layer.Receive());
        else
          signal.Wait(sliceMs);
      }
    });
  }
  // The flag is cleared before the wake, so a thread roused from a long slice sees it and leaves.
  // Without the wake, Stop could wait out a whole 1000 ms slice. It may be called when no echo was
  // started.
  void Stop() {
    running = false;
    signal.Notify();
    if (thread.joinable()) thread.join();
  }

  int sv[2] = {-1, -1};
  kiv::test::TestPlatform tp;
  kiv::test::LocalKit kit{tp.Get()};
  kiv::door::NodeSettings node;
  kiv::platform::InputSignal signal;
  // Declared after node, kit and signal, because it is built from the first two and its wake
  // callback uses the third; it is therefore also destroyed before them.
  SerialLayer layer{node, kit.input, kit.pf.clock};
  std::atomic<bool> running{false};
  std::thread thread;
};

void Latency(const char* name, SerialLayer::Driver driver) {
  Door door(driver);
  door.StartEcho(10);
  std::vector<double> us;
  for (int i = 0; i < 2000; ++i) {
    uint8_t b = static_cast<uint8_t>('a' + i % 26), back = 0;
    auto t0 = Clock::now();
    if (write(door.sv[1], &b, 1) != 1 || !ReadExactly(door.sv[1], &back, 1) || back != b) {
      std::printf("%-9s echo failed\n", name);
      return;
    }
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  // Sorted so that the figures can be picked by index: of 2000 samples, 1000 is the median and
  // 1980 the 99th percentile.
  std::sort(us.begin(), us.end());
  std::printf("%-9s key-to-echo latency: median %.0f us, 99th %.0f us, worst %.0f us (2000 keys)\n", name,
              us[us.size() / 2], us[us.size() * 99 / 100], us.back());
}

void Throughput(const char* name, SerialLayer::Driver driver) {
  Door door(driver);
  constexpr size_t kBytes = 64 * 1024;
  std::vector<uint8_t> got(kBytes);
  bool ok = false;
  // Reads while the sender is still sending, since 64 KiB may not fit in the socket's buffer and
  // Send could then be held up.
  std::thread reader([&] { ok = ReadExactly(door.sv[1], got.data(), kBytes); });
  auto t0 = Clock::now();
  for (size_t i = 0; i < kBytes; ++i) door.layer.Send(static_cast<uint8_t>(i));
  door.layer.SerialFlush();
  reader.join();
  double s = std::chrono::duration<double>(Clock::now() - t0).count();
  // The screen figure assumes 4000 bytes. If the 64 KiB took 100 ms, the speed would be 640 kB/s
  // and a screen about 6.1 ms.
  std::printf("%-9s sending: %.0f kB/s (%zu bytes in %.0f ms; one 80x25 screen of ANSI ~ %.1f ms)%s\n", name,
              static_cast<double>(kBytes) / 1024 / s, kBytes, s * 1000, 4000.0 / (static_cast<double>(kBytes) / s) * 1000,
              ok ? "" : " [short read]");
}

void Idle(const char* name, SerialLayer::Driver driver, int sliceMs) {
  constexpr int kSeconds = 3;
  Door door(driver);
  door.StartEcho(sliceMs);
  // Lets the echo thread start and settle into its wait before the first processor reading.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  double c0 = CpuSeconds();
  auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
  double cpu = CpuSeconds() - c0;
  double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  std::printf("%-9s idle line, door waiting in %4d ms slices: %.3f%% of one core over %d s\n", name, sliceMs,
              100.0 * cpu / wall, kSeconds);
}

}  // namespace

int main() {
  const std::pair<const char*, SerialLayer::Driver> drivers[] = {{"internal", SerialLayer::Driver::Internal},
                                                                 {"fossil", SerialLayer::Driver::Fossil}};
  for (auto [name, d] : drivers) Latency(name, d);
  for (auto [name, d] : drivers) Throughput(name, d);
  // Over the 3 seconds a 10 ms slice can wake the door about 300 times and a 1000 ms slice about
  // 3, so the difference shows what the polling itself costs.
  for (auto [name, d] : drivers) {
    Idle(name, d, 10);
    Idle(name, d, 1000);
  }
  return 0;
}
