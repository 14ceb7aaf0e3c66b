// The built kiv at the Tron table, its caller on a pseudo-terminal: how far
// apart the duel's ticks reach the caller's line against the chosen period,
// and how many bytes a tick costs the line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostSim.h"
#include "e2e/FloorWalk.h"
#include "e2e/KivProcess.h"
#include "games/LightCycles.h"
#include "support/CallerScreen.h"

namespace {

using Clock = std::chrono::steady_clock;
using kiv::test::KivProcess;

constexpr int kDuels = 5;
constexpr int kPatienceMs = 20000;
// With no key the cycles meet head on: the bar's cycle is drawn at (4 + k, 11)
// on tick k, first of the tick's two cells, and the duel ends at tick 37.
constexpr int kFirstTick = 1, kLastTick = 36;
std::string BarCellOf(int tick) { return "\x1b[11;" + std::to_string(4 + tick) + "f"; }

struct World {
  World() {
    char tmpl[] = "/tmp/kivbench.XXXXXX";
    dir = ::mkdtemp(tmpl);
    kiv::hostsim::MakeWorld(dir);
    kiv::host::PlayerRecord r = kiv::hostsim::ReadPlayer(dir, 1);
    r.Money = 1000000;
    kiv::hostsim::WritePlayer(dir, 1, r);
    std::ofstream(dir + "/NODE1.DAT", std::ios::binary) << "BBSTYPE LOCAL\r\n";
    std::ofstream(dir + "/INFO.1", std::ios::binary) << kiv::test::HandOffText(1, 1, 38400, 60, 3);
  }
  ~World() { std::filesystem::remove_all(dir); }
  std::string dir;
};

// Reads the caller's line into `screen` and `got` until `until` has come
// after `from`; the time it came, or nothing.
struct Line {
  explicit Line(KivProcess& k) : kiv(k) {}
  KivProcess& kiv;
  kiv::test::CallerScreen screen;
  std::string got;
  std::vector<std::pair<size_t, Clock::time_point>> chunks;  // where each read began, and when

  bool Until(const std::string& until, size_t from = 0) {
    const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (got.find(until, from) == std::string::npos) {
      if (Clock::now() > end) return false;
      const std::string more = kiv.ReadCaller(5);
      if (more.empty()) continue;
      chunks.push_back({got.size(), Clock::now()});
      got += more;
      screen.Feed(more);
    }
    return true;
  }
  // When the byte at `at` arrived.
  Clock::time_point ArrivalOf(size_t at) const {
    auto it = std::upper_bound(chunks.begin(), chunks.end(), at,
                               [](size_t a, const auto& c) { return a < c.first; });
    return std::prev(it)->second;
  }
};

struct Duel {
  double periodMs = 0;
  double bytesPerTick = 0;
};

bool PlayOne(const World& world, Duel& out) {
  KivProcess kiv = KivProcess::OnPty(world.dir, {"1"});
  Line line(kiv);
  if (!kiv.Started() || !line.Until("Make your move")) return false;
  line.Until("\x01");  // the face at the door ends the screen
  kiv.ReadCaller(300);
  const std::string walk = kiv::test::WalkInto(line.screen, 67, 20, kiv::test::TronTable);
  if (walk.empty()) return false;
  kiv.SendCaller(walk);
  if (!line.Until("Play Tron?")) return false;
  kiv.SendCaller("Y");
  if (!line.Until("max")) return false;
  const size_t from = line.got.size();
  kiv.SendCaller("1\r");
  if (!line.Until("YOU LOSE!", from)) return false;
  const size_t first = line.got.find(BarCellOf(kFirstTick), from);
  const size_t last = line.got.find(BarCellOf(kLastTick), first);
  if (first == std::string::npos || last == std::string::npos) return false;
  const int ticks = kLastTick - kFirstTick;
  out.periodMs = std::chrono::duration<double, std::milli>(line.ArrivalOf(last) - line.ArrivalOf(first)).count() / ticks;
  out.bytesPerTick = static_cast<double>(last - first) / ticks;
  kiv.SendCaller(" ");
  line.Until("Too bad!");
  kiv.SendCaller("q");
  return kiv.Wait(kPatienceMs) == 0;
}

}  // namespace

int main() {
  World world;
  std::vector<double> periods;
  double bytes = 0;
  for (int i = 0; i < kDuels; ++i) {
    Duel d;
    if (!PlayOne(world, d)) {
      std::printf("games: the duel could not be played through\n");
      return 1;
    }
    periods.push_back(d.periodMs);
    bytes = d.bytesPerTick;
  }
  std::sort(periods.begin(), periods.end());
  const double median = periods[periods.size() / 2];
  std::printf("duel tick on the caller's line: median %.1f ms (%.1f .. %.1f over %d duels of %d ticks), "
              "chosen period %d ms: ratio %.3f\n",
              median, periods.front(), periods.back(), kDuels, kLastTick - kFirstTick, kiv::games::kDuelTickMs,
              median / kiv::games::kDuelTickMs);
  std::printf("duel bytes per tick on the caller's line: %.1f\n", bytes);
  return 0;
}
