// The built kiv on the floor of the bar, its caller on a pseudo-terminal in a
// sample host world: how long until the caller has the whole bar screen, how
// many bytes one bar screen costs on the line, and what standing still costs
// the machine.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostSim.h"
#include "e2e/KivProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using kiv::test::KivProcess;

constexpr int kRuns = 7;
constexpr int kIdleSeconds = 30;
constexpr int kPatienceMs = 20000;
// The bar screen ends with the player's face at the door, the only face it
// draws.
constexpr char kFace = '\x01';

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }
double CpuSeconds(const rusage& u) { return Seconds(u.ru_utime) + Seconds(u.ru_stime); }

// Where in `got` the face at the door has come; npos while it has not.
size_t FaceAtDoor(const std::string& got, size_t from = 0) {
  const size_t face = got.find(kFace, from);
  return face == std::string::npos ? face : face + 1;
}

// Reads the caller's line until the bar screen is complete; bytes read so far.
bool ReadUntilGreeted(KivProcess& kiv, std::string& got, size_t from = 0) {
  const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
  while (FaceAtDoor(got, from) == std::string::npos) {
    if (Clock::now() > end) return false;
    got += kiv.ReadCaller(20);
  }
  return true;
}

struct World {
  World() {
    char tmpl[] = "/tmp/kivbench.XXXXXX";
    dir = ::mkdtemp(tmpl);
    kiv::hostsim::MakeWorld(dir);
    std::ofstream(dir + "/NODE1.DAT", std::ios::binary) << "BBSTYPE LOCAL\r\n";
    std::ofstream(dir + "/INFO.1", std::ios::binary) << kiv::test::HandOffText(1, 1, 38400, 60, 3);
  }
  ~World() { std::filesystem::remove_all(dir); }
  std::string dir;
};

// Ends the visit with Q; the processor time of the whole run, or -1.
double Leave(KivProcess& kiv) {
  kiv.SendCaller("q");
  rusage u{};
  const auto code = kiv.Wait(kPatienceMs, &u);
  return code == 0 ? CpuSeconds(u) : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  World world;

  // Start to the first complete bar screen, and what a visit that leaves at
  // once costs (the baseline for the idle figure below).
  std::vector<double> startMs, shortVisitCpu;
  size_t startBytes = 0;
  for (int i = 0; i < kRuns; ++i) {
    const auto t0 = Clock::now();
    KivProcess kiv = KivProcess::OnPty(world.dir, {"1"});
    std::string got;
    if (!kiv.Started() || !ReadUntilGreeted(kiv, got)) {
      std::printf("bar: kiv did not draw the bar screen\n%s", kiv.Errors().c_str());
      return 1;
    }
    startMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    startBytes = FaceAtDoor(got);
    const double cpu = Leave(kiv);
    if (cpu < 0) {
      std::printf("bar: kiv did not end with 0 on Q\n%s", kiv.Errors().c_str());
      return 1;
    }
    shortVisitCpu.push_back(cpu);
  }
  std::printf("start to the first complete bar screen: median %.1f ms, best %.1f ms (%d runs)\n",
              Median(startMs), *std::min_element(startMs.begin(), startMs.end()), kRuns);
  std::printf("bytes to the caller up to the first complete bar screen: %zu\n", startBytes);

  // One full bar screen drawn again with R.
  {
    KivProcess kiv = KivProcess::OnPty(world.dir, {"1"});
    std::string got, redraw;
    if (!kiv.Started() || !ReadUntilGreeted(kiv, got)) {
      std::printf("bar: kiv did not draw the bar screen\n%s", kiv.Errors().c_str());
      return 1;
    }
    kiv.ReadCaller(1500);  // the time box's first ticks
    kiv.SendCaller("r");
    if (!ReadUntilGreeted(kiv, redraw)) {
      std::printf("bar: R did not draw the bar screen again\n");
      return 1;
    }
    std::printf("bytes for one full bar screen (R: clear and draw again): %zu\n", FaceAtDoor(redraw));
    Leave(kiv);
  }

  // Standing still: the same visit as above with 30 s of nothing before the Q.
  KivProcess kiv = KivProcess::OnPty(world.dir, {"1"});
  std::string got;
  if (!kiv.Started() || !ReadUntilGreeted(kiv, got)) {
    std::printf("bar: kiv did not draw the bar screen\n%s", kiv.Errors().c_str());
    return 1;
  }
  const std::string still = kiv.ReadCaller(kIdleSeconds * 1000);
  const double idleVisitCpu = Leave(kiv);
  if (idleVisitCpu < 0) {
    std::printf("bar: kiv did not end with 0 on Q after standing still\n");
    return 1;
  }
  const double idleCpu = idleVisitCpu - Median(shortVisitCpu);
  std::printf("standing still for %d s: %.3f s of processor time = %.2f%% of one core (target < 1%%)\n",
              kIdleSeconds, idleCpu, 100.0 * idleCpu / kIdleSeconds);
  std::printf("  (that visit %.3f s in all, one that leaves at once %.3f s; the line meanwhile: %.1f bytes/s)\n",
              idleVisitCpu, Median(shortVisitCpu), static_cast<double>(still.size()) / kIdleSeconds);
  return 0;
}
