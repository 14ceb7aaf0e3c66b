// Figures for the platform stand-ins: what the sysop's screen costs per
// frame, what one shared-file open costs, and what an idle wait costs the
// processor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Clock.h"
#include "platform/ConsoleHost.h"
#include "platform/DosFiles.h"
#include "platform/InputSignal.h"

using namespace kiv::platform;
namespace fs = std::filesystem;

namespace {

// A pseudo-terminal whose output is read away on a thread, like a terminal.
struct DrainedPty {
  DrainedPty() {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (::openpty(&master, &slave, nullptr, nullptr, &ws) != 0) std::abort();
    reader = std::thread([this] {
      char buf[8192];
      pollfd p{master, POLLIN, 0};
      while (!stop) {
        if (::poll(&p, 1, 50) > 0) {
          ssize_t n = ::read(master, buf, sizeof buf);
          if (n > 0) bytes += n;
        }
      }
    });
  }
  ~DrainedPty() {
    stop = true;
    reader.join();
    ::close(master);
    ::close(slave);
  }
  int master = -1, slave = -1;
  std::atomic<bool> stop{false};
  std::atomic<long> bytes{0};
  std::thread reader;
};

void Present(benchmark::State& state, int changedCells) {
  ::setenv("TERM", "xterm-256color", 1);
  DrainedPty pty;
  TextScreen screen;
  Keyboard keys;
  auto console = MakeTerminalConsole(screen, keys, pty.slave, pty.slave, nullptr);
  console->Present();
  uint8_t ch = 'a';
  for (auto _ : state) {
    for (int i = 0; i < changedCells; ++i)
      screen.Put(1 + i % 80, 1 + (i / 80) % 25, {ch, static_cast<uint8_t>(1 + i % 15)});
    ch = static_cast<uint8_t>(ch == 'z' ? 'a' : ch + 1);
    console->Present();
  }
}
void BM_PresentUnchanged(benchmark::State& s) { Present(s, 0); }
void BM_PresentOneCell(benchmark::State& s) { Present(s, 1); }
void BM_PresentWholeScreen(benchmark::State& s) { Present(s, 2000); }
BENCHMARK(BM_PresentUnchanged);
BENCHMARK(BM_PresentOneCell);
BENCHMARK(BM_PresentWholeScreen);

struct HostFolder {
  HostFolder() {
    char tmpl[] = "/tmp/kivbenchXXXXXX";
    dir = ::mkdtemp(tmpl);
    fs::create_directories(dir + "/Mail");
    std::ofstream(dir + "/Mail/Trader.Dat") << std::string(689 * 4, 'x');
  }
  ~HostFolder() { fs::remove_all(dir); }
  std::string dir;
};

void BM_SharedOpenReadClose(benchmark::State& state) {
  HostFolder host;
  LinuxDosFiles files(host.dir);
  char record[689];
  for (auto _ : state) {
    int h;
    size_t got;
    if (files.Open("MAIL\\TRADER.DAT", openmode::kRead | openmode::kDenyWrite, &h) != 0) std::abort();
    files.Seek(h, 689);
    files.Read(h, record, sizeof record, &got);
    files.Close(h);
  }
}
BENCHMARK(BM_SharedOpenReadClose);

// Processor time of an idle pass: the CPU column should be a tiny part of
// the 10 ms each pass takes on the wall clock.
void BM_IdleWait10ms(benchmark::State& state) {
  InputSignal signal;
  SystemClock clock(&signal);
  for (auto _ : state) clock.WaitForInput(10);
}
BENCHMARK(BM_IdleWait10ms)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
