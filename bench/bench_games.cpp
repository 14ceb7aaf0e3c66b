// The built kiv at the Tron table and at the chicken track, its caller on a
// pseudo-terminal: how far apart the duel's ticks reach the caller's line
// against the chosen period, how many bytes a tick and a race turn cost the
// line, and what the same screens would cost sent another way.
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
#include "term/Output.h"

namespace {

using Clock = std::chrono::steady_clock;
using kiv::test::CallerScreen;
using kiv::test::KivProcess;
using kiv::test::PcColour;

constexpr int kRuns = 3;
constexpr int kDuels = 5;
constexpr int kPatienceMs = 20000;
// With no key the cycles meet head on: on tick k the bar's cycle is drawn
// at (4 + k, 11) and the player's at (76 - k, 11); the duel ends at tick 37.
constexpr int kFirstTick = 1, kLastTick = 35;
constexpr int kDuelGoal = 20;
// A race's turns are told apart by the pause between them; the first burst
// also draws the track, so it is not counted.
constexpr int kTurnGapMs = 300;
constexpr int kRaceTurns = 12;
constexpr int kRaceGoal = 200;

struct World {
  World() {
    char tmpl[] = "/tmp/kivbench.XXXXXX";
    dir = ::mkdtemp(tmpl);
    kiv::hostsim::MakeWorld(dir);
    kiv::host::PlayerRecord r = kiv::hostsim::ReadPlayer(dir, 1);
    r.money = 1000000;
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
  CallerScreen screen;
  std::string got;
  std::vector<std::pair<size_t, Clock::time_point>> chunks;  // where each read began, and when

  bool ReadSome() {
    const std::string more = kiv.ReadCaller(5);
    if (more.empty()) return false;
    chunks.push_back({got.size(), Clock::now()});
    got += more;
    screen.Feed(more);
    return true;
  }
  bool Until(const std::string& until, size_t from = 0) {
    const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (got.find(until, from) == std::string::npos) {
      if (Clock::now() > end) return false;
      ReadSome();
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

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Up to the bar's front door and one step into the cell wanted.
bool AtTheBar(KivProcess& kiv, Line& line, const kiv::test::CellWanted& wanted) {
  if (!kiv.Started() || !line.Until("Make your move")) return false;
  line.Until("\x01");  // the face at the door ends the screen
  kiv.ReadCaller(300);
  const std::string walk = kiv::test::WalkInto(line.screen, 67, 20, wanted);
  if (walk.empty()) return false;
  kiv.SendCaller(walk);
  return true;
}

// --- the duel ---

struct Duel {
  double periodMs = 0;
  double bytesPerTick = 0;
  double absoluteBytesPerTick = 0;
};

// The bytes of one cell drawn as the duel sent it before: an absolute move
// and the cycle's colour each time (the two cycles' colours take turns).
size_t AbsoluteCell(int col, int row) {
  return ("\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "f").size() + std::string("\x1b[35m").size() + 1;
}

// Where in `got` (from `from` on) each tick's two cells are both drawn: the
// bytes fed again one at a time to a caller's screen of their own.
std::vector<size_t> TickEnds(const std::string& got, size_t from) {
  CallerScreen replay;
  replay.Feed(std::string_view(got).substr(0, from));
  std::vector<size_t> ends;
  int tick = kFirstTick;
  auto drawn = [&](int col) { return static_cast<uint8_t>(replay.RowText(11)[static_cast<size_t>(col - 1)]) == 219; };
  for (size_t i = from; i < got.size() && tick <= kLastTick; ++i) {
    replay.Feed(std::string_view(got).substr(i, 1));
    if (drawn(4 + tick) && drawn(76 - tick)) {
      ends.push_back(i + 1);
      ++tick;
    }
  }
  return ends;
}

bool PlayDuel(const World& world, Duel& out) {
  KivProcess kiv = KivProcess::OnPty(world.dir, {"1"});
  Line line(kiv);
  if (!AtTheBar(kiv, line, kiv::test::TronTable)) return false;
  if (!line.Until("Play Tron?")) return false;
  kiv.SendCaller("Y");
  if (!line.Until("max")) return false;
  const size_t from = line.got.size();
  kiv.SendCaller("1\r");
  if (!line.Until("YOU LOSE!", from)) return false;
  const std::vector<size_t> ends = TickEnds(line.got, from);
  if (ends.size() != kLastTick - kFirstTick + 1) return false;
  const int ticks = kLastTick - kFirstTick;
  out.periodMs =
      std::chrono::duration<double, std::milli>(line.ArrivalOf(ends.back() - 1) - line.ArrivalOf(ends.front() - 1))
          .count() /
      ticks;
  out.bytesPerTick = static_cast<double>(ends.back() - ends.front()) / ticks;
  size_t absolute = 0;
  for (int k = kFirstTick + 1; k <= kLastTick; ++k) absolute += AbsoluteCell(4 + k, 11) + AbsoluteCell(76 - k, 11);
  out.absoluteBytesPerTick = static_cast<double>(absolute) / ticks;
  kiv.SendCaller(" ");
  line.Until("Too bad!");
  kiv.SendCaller("q");
  return kiv.Wait(kPatienceMs) == 0;
}

int DuelFigures(const World& world) {
  std::vector<double> periods, bytes, absolute;
  for (int i = 0; i < kDuels; ++i) {
    Duel d;
    if (!PlayDuel(world, d)) {
      std::printf("games: the duel could not be played through\n");
      return 1;
    }
    periods.push_back(d.periodMs);
    bytes.push_back(d.bytesPerTick);
    absolute.push_back(d.absoluteBytesPerTick);
  }
  std::sort(periods.begin(), periods.end());
  const double median = Median(periods);
  std::printf("duel tick on the caller's line: median %.1f ms (%.1f .. %.1f over %d duels of %d ticks), "
              "chosen period %d ms: ratio %.3f\n",
              median, periods.front(), periods.back(), kDuels, kLastTick - kFirstTick, kiv::games::kDuelTickMs,
              median / kiv::games::kDuelTickMs);
  const double b = Median(bytes), a = Median(absolute);
  std::printf("duel bytes per tick on the caller's line: median %.1f over %d duels; goal %d: ratio %.3f; "
              "the same cells with an absolute move and a colour each: %.1f (ratio %.3f)\n",
              b, kDuels, kDuelGoal, b / kDuelGoal, a, b / a);
  return 0;
}

// --- the race ---

struct Cell {
  uint8_t ch = ' ';
  PcColour colour;
  bool operator==(const Cell&) const = default;
};
using Snapshot = std::vector<Cell>;  // 80 x 24, row by row

Snapshot Snap(const CallerScreen& s) {
  Snapshot cells;
  for (int row = 1; row <= 24; ++row) {
    const std::string text = s.RowText(row);
    for (int col = 1; col <= 80; ++col)
      cells.push_back({static_cast<uint8_t>(text[static_cast<size_t>(col - 1)]), s.ColourAt(col, row)});
  }
  return cells;
}

size_t MoveBytes(int fromCol, int fromRow, int col, int row) {
  if (fromCol == col && fromRow == row) return 0;
  const size_t absolute = ("\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H").size();
  if (fromRow != row) return absolute;
  const int n = col > fromCol ? col - fromCol : fromCol - col;
  return std::min(absolute, (n == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(n) + "C").size());
}

size_t ColourBytes(const PcColour& from, const PcColour& to) {
  if (from == to) return 0;
  const int f = from.fg + (from.blink ? 16 : 0), t = to.fg + (to.blink ? 16 : 0);
  std::string sgr = from.bg == to.bg ? kiv::term::ForegroundSequence(f, t, to.bg)
                                     : "0;" + kiv::term::ForegroundSequence(0, t, to.bg) + ";" +
                                           std::to_string(kiv::term::AnsiBackgroundCode(to.bg));
  return sgr.size() + 3;
}

// What the changes from `before` to `after` cost at the least: the cells
// that differ written in screen order, each run reached by the shortest
// move, a colour sent only where it changes.
size_t DiffBytes(const Snapshot& before, const Snapshot& after, int col, int row) {
  size_t bytes = 0;
  PcColour colour{-1, -1, false};  // not known
  for (int r = 1; r <= 24; ++r)
    for (int c = 1; c <= 80; ++c) {
      const size_t i = static_cast<size_t>((r - 1) * 80 + c - 1);
      if (before[i] == after[i]) continue;
      bytes += MoveBytes(col, row, c, r);
      bytes += ColourBytes(colour, after[i].colour);
      colour = after[i].colour;
      bytes += 1;
      col = std::min(c + 1, 80);
      row = r;
    }
  return bytes;
}

struct Race {
  double bytesPerTurn = 0;
  double diffPerTurn = 0;
  int turns = 0;
};

bool RunRace(Race& out) {
  const World world;  // a world of its own: the last run was taken down mid-race
  KivProcess kiv = KivProcess::OnPty(world.dir, {"1"});
  Line line(kiv);
  if (!AtTheBar(kiv, line, kiv::test::ChickenTrack)) return false;
  if (!line.Until("Welcome to the Mutant Chicken Races!")) return false;
  kiv.SendCaller(" ");
  if (!line.Until("ace/Bet")) return false;
  kiv.SendCaller("R");
  if (!line.Until("Bet?")) return false;
  const size_t from = line.got.size();
  kiv.SendCaller("N");
  // Bursts of the race's output, each ended by a turn's pause.
  std::vector<size_t> bursts;
  std::vector<Snapshot> shown;
  std::vector<std::pair<int, int>> cursors;
  auto lastRead = Clock::now();
  bool any = false;
  const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs * 3);
  while (static_cast<int>(bursts.size()) <= kRaceTurns + 1 && Clock::now() < end) {
    if (line.ReadSome()) {
      lastRead = Clock::now();
      any = true;
      if (line.got.find("[MORE]", from) != std::string::npos) break;  // the race ended first
      continue;
    }
    if (any && Clock::now() - lastRead > std::chrono::milliseconds(kTurnGapMs)) {
      bursts.push_back(line.got.size());
      shown.push_back(Snap(line.screen));
      cursors.push_back({line.screen.CursorCol(), line.screen.CursorRow()});
      any = false;
    }
  }
  if (bursts.size() < 3) return false;
  size_t bytes = 0, diff = 0;
  for (size_t t = 1; t < bursts.size(); ++t) {
    bytes += bursts[t] - bursts[t - 1];
    diff += DiffBytes(shown[t - 1], shown[t], cursors[t - 1].first, cursors[t - 1].second);
  }
  out.turns = static_cast<int>(bursts.size() - 1);
  out.bytesPerTurn = static_cast<double>(bytes) / out.turns;
  out.diffPerTurn = static_cast<double>(diff) / out.turns;
  return true;  // the caller hangs up mid-race as the process is taken down
}

int RaceFigures() {
  std::vector<double> bytes, diff, ratio;
  int turns = 0;
  for (int i = 0; i < kRuns; ++i) {
    Race r;
    if (!RunRace(r)) {
      std::printf("games: the race could not be watched\n");
      return 1;
    }
    bytes.push_back(r.bytesPerTurn);
    diff.push_back(r.diffPerTurn);
    ratio.push_back(r.bytesPerTurn / r.diffPerTurn);
    turns += r.turns;
  }
  std::printf("race turn on the caller's line: median %.1f bytes (%.1f .. %.1f over %d races, %d turns); "
              "what changed on the screen: %.1f bytes: ratio %.3f; goal %d bytes: ratio %.3f\n",
              Median(bytes), *std::min_element(bytes.begin(), bytes.end()), *std::max_element(bytes.begin(), bytes.end()),
              kRuns, turns, Median(diff), Median(ratio), kRaceGoal, Median(bytes) / kRaceGoal);
  return 0;
}

}  // namespace

int main() {
  World world;
  if (const int rc = DuelFigures(world); rc != 0) return rc;
  return RaceFigures();
}
