#include "Trials.h"

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "Door.h"
#include "HostSim.h"
#include "bar/BarRecords.h"

namespace fs = std::filesystem;

namespace kiv::soak {

namespace {

constexpr int kPlayers = 200;
constexpr int kPatienceMs = 30000;  // a start-up under the sanitizers is slow
const std::string kGreeted = "\x01";  // the bar screen's last byte: the face at the door
constexpr int kProbeDelayMs = 200;     // the key after a flood, pressed this long after it
constexpr int kPressAgainMs = 1000;    // and again when nothing came back this long

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bar::PlayerTable Table(const std::string& bytes) {
  std::array<uint8_t, bar::kPlayerFileSize> a{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), a.size()), a.begin());
  return bar::DecodePlayers(a);
}

std::string Slot(const std::string& file, size_t size, int n) {
  const size_t at = size * static_cast<size_t>(n - 1);
  return at + size <= file.size() ? file.substr(at, size) : std::string();
}

}  // namespace

Trials::Trials(const std::string& bin, uint32_t seed) : random_(seed) {
  std::string tmpl = (fs::temp_directory_path() / "kivsoak.XXXXXX").string();
  root_ = ::mkdtemp(tmpl.data());
  prog_ = root_ + "/prog";
  world_ = root_ + "/world";
  fs::create_directories(prog_);
  // The bar keeps its files beside its program: a copy of its own, so the
  // trials never touch the tables of the build they test.
  kiv_ = prog_ + "/kiv";
  std::error_code ec;
  fs::create_hard_link(fs::path(bin) / "kiv", kiv_, ec);
  if (ec) fs::copy_file(fs::path(bin) / "kiv", kiv_);
  for (const char* f : {"kivbar.dat", "kivmcr.dat", "bumper.dat", "kivtxt.dat"})
    if (fs::exists(fs::path(bin) / f)) fs::copy_file(fs::path(bin) / f, fs::path(prog_) / f);
  hostsim::WorldOptions o;
  o.players = kPlayers;
  o.day = day_;
  hostsim::MakeWorld(world_, o);
  host::PlayerRecord last = hostsim::ReadPlayer(world_, kPlayers);
  last.dead = 0;  // every player can visit
  hostsim::WritePlayer(world_, kPlayers, last);
  for (int n = 1; n <= kPlayers; ++n) hostsim::WriteHandOff(world_, n, hostsim::HandOff{n, 1, 38400, 60, 3});
}

Trials::~Trials() {
  if (getenv("SOAK_KEEP")) {
    std::cout << "soak: the world is kept in " << root_ << "\n";
    return;
  }
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void Trials::Fail(Counts& c, const std::string& what) {
  ++c.failures;
  std::cout << "  failure: " << what << "\n";
}

Trials::Snapshot Trials::Take() const {
  return {ReadAll(fs::path(world_) / "TRADER.DAT"), ReadAll(fs::path(prog_) / "kivplay.dat"),
          ReadAll(fs::path(prog_) / "kivmcr.dat")};
}

void Trials::FreshDay(int player) {
  const fs::path play = fs::path(prog_) / "kivplay.dat";
  if (fs::exists(play)) {
    bar::PlayerTable t = Table(ReadAll(play));
    t[player] = bar::BarPlayerRecord{};
    t[player].dayStamp = static_cast<int16_t>(day_ - 1);
    const std::vector<uint8_t> b = bar::EncodePlayers(t);
    WriteAll(play, std::string(b.begin(), b.end()));
  }
  host::PlayerRecord r = hostsim::ReadPlayer(world_, player);
  r.money = -1;  // only the orderly end's repair makes it 0
  hostsim::WritePlayer(world_, player, r);
}

bool Trials::DayMerged(int player) const {
  const std::string play = ReadAll(fs::path(prog_) / "kivplay.dat");
  return play.size() == bar::kPlayerFileSize && Table(play)[player].dayStamp == day_;
}

bool Trials::RecordWritten(int player) const { return hostsim::ReadPlayer(world_, player).money == 0; }

// Every table is whole; every record but the visitor's is as it was, and the
// visitor's is the old one or the new one.
std::string Trials::Check(const Snapshot& before, int player) const {
  const Snapshot now = Take();
  if (now.trader.size() != before.trader.size()) return "TRADER.DAT changed size";
  if (now.chickens.size() != bar::kChickenFileSize) return "kivmcr.dat is not whole";
  if (now.chickens != before.chickens) return "kivmcr.dat changed in a visit without races";
  if (now.play.size() != bar::kPlayerFileSize) return "kivplay.dat is not whole";
  for (int n = 1; n <= kPlayers; ++n) {
    if (n == player) continue;
    if (Slot(now.trader, host::PlayerRecord::kSize, n) != Slot(before.trader, host::PlayerRecord::kSize, n))
      return "TRADER.DAT record " + std::to_string(n) + " changed";
    if (Slot(now.play, bar::BarPlayerRecord::kSize, n) != Slot(before.play, bar::BarPlayerRecord::kSize, n))
      return "kivplay.dat record " + std::to_string(n) + " changed";
  }
  const bar::BarPlayerRecord day = Table(now.play)[player];
  const bool oldDay = Slot(now.play, bar::BarPlayerRecord::kSize, player) ==
                      Slot(before.play, bar::BarPlayerRecord::kSize, player);
  const bool newDay = day.dayStamp == day_ && day.secondsLeft >= 0 && day.secondsLeft <= 600;
  if (!oldDay && !newDay) return "kivplay.dat record " + std::to_string(player) + " is neither old nor new";
  const host::PlayerRecord was = host::PlayerRecord::Decode(
      std::span<const uint8_t, host::PlayerRecord::kSize>(
          reinterpret_cast<const uint8_t*>(before.trader.data()) + (player - 1) * host::PlayerRecord::kSize,
          host::PlayerRecord::kSize));
  host::PlayerRecord is = hostsim::ReadPlayer(world_, player);
  if (is.money == 0 && was.money == -1) is.money = -1;  // the new record: the repair is its only change
  if (is.Encode() != was.Encode()) return "TRADER.DAT record " + std::to_string(player) + " is neither old nor new";
  return {};
}

Counts Trials::KillsAroundTheSave(int n) {
  Counts c;
  // How long a visit takes from Q to its exit, so the kills fall around the
  // save: at random instants from Q to half as long again as the slowest.
  long windowUs = 1000;
  for (int i = 0; i < 3; ++i) {
    Door d(kiv_, world_, 1);
    if (!d.ReadUntil(kGreeted, kPatienceMs)) continue;
    const auto q = Clock::now();
    d.Send("Q");
    d.Wait(kPatienceMs);
    windowUs = std::max<long>(windowUs, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - q).count());
  }
  windowUs = windowUs * 3 / 2;
  int killed = 0, ended = 0, oldDays = 0, newDays = 0;
  for (int i = 0; i < n; ++i, ++c.trials) {
    const int player = Between(1, kPlayers);
    FreshDay(player);
    const Snapshot before = Take();
    {
      Door d(kiv_, world_, player);
      if (!d.ReadUntil(kGreeted, kPatienceMs)) {
        Fail(c, "node " + std::to_string(player) + " never showed the bar");
        continue;
      }
      d.Send("Q");
      std::this_thread::sleep_for(std::chrono::microseconds(Between(0, static_cast<int>(windowUs))));
      d.Signal(SIGKILL);
      const std::optional<int> code = d.Wait(kPatienceMs);
      if (code == 128 + SIGKILL) ++killed;
      else if (code == 0) ++ended;
      else Fail(c, "exit code " + (code ? std::to_string(*code) : std::string("none")));
    }
    const std::string wrong = Check(before, player);
    if (!wrong.empty()) {
      Fail(c, wrong);
      continue;
    }
    if (DayMerged(player)) ++newDays;
    else ++oldDays;
  }
  std::cout << "kills around the save: " << c.trials << " trials (kills within " << windowUs / 1000.0
            << " ms of Q), " << killed
            << " killed, " << ended << " ended before the kill; tables whole and records old or new in "
            << c.trials - c.failures << " (" << oldDays << " old day, " << newDays << " new day); " << c.failures
            << " failures\n";
  return c;
}

Counts Trials::EndsDuringAVisit(int n) {
  Counts c;
  int hangUps = 0, hups = 0, terms = 0;
  for (int i = 0; i < n; ++i, ++c.trials) {
    const int player = Between(1, kPlayers);
    FreshDay(player);
    Door d(kiv_, world_, player);
    if (!d.ReadUntil(kGreeted, kPatienceMs)) {
      Fail(c, "node " + std::to_string(player) + " never showed the bar");
      continue;
    }
    // A few steps and looks while the moment comes; never Q nor the door.
    const int ms = Between(0, visitMs);
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      const char keys[] = "468rv ";
      d.Send(std::string(1, keys[Between(0, 5)]), 100);
      d.ReadUntil("\x01\x02", std::min(100, ms));
    }
    const int kind = Between(0, 2);
    if (kind == 0) {
      d.HangUp();
      ++hangUps;
    } else {
      d.Signal(kind == 1 ? SIGHUP : SIGTERM);
      ++(kind == 1 ? hups : terms);
    }
    const std::optional<int> code = d.Wait(kPatienceMs);
    if (code != 0) {
      Fail(c, "exit code " + (code ? std::to_string(*code) : std::string("none within the patience")));
      continue;
    }
    if (!DayMerged(player)) Fail(c, "the day of player " + std::to_string(player) + " was not merged");
    else if (!RecordWritten(player)) Fail(c, "TRADER.DAT record " + std::to_string(player) + " was not written");
  }
  std::cout << "ends during a visit: " << c.trials << " trials (" << hangUps << " hang-ups, " << hups << " SIGHUP, "
            << terms << " SIGTERM); exit code 0, day merged and record written in " << c.trials - c.failures << "; "
            << c.failures << " failures\n";
  return c;
}

Counts Trials::Flood(int kilobytes) {
  Counts c;
  c.trials = 1;
  const int player = 1;
  FreshDay(player);
  Door d(kiv_, world_, player);
  if (!d.ReadUntil(kGreeted, kPatienceMs)) {
    Fail(c, "the bar never showed");
    return c;
  }
  // Bytes that are no key of the floor (no letter, digit, Escape, Enter or
  // WordStar cursor key): a flood of them must leave the caller standing
  // where he was, with the bar still answering.
  const size_t total = static_cast<size_t>(kilobytes) * 1024;
  std::string chunk(64 * 1024, ' ');
  size_t sent = 0;
  const auto start = Clock::now();
  while (sent < total) {
    for (char& ch : chunk) {
      int b;
      do b = Between(0, 255);
      while ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == 27 || b == 13 ||
             b == 5 || b == 24 || b == 4 || b == 19);  // the WordStar cursor keys walk the floor too
      ch = static_cast<char>(b);
    }
    if (!d.Send(chunk, kPatienceMs)) break;
    sent += chunk.size();
  }
  const int floodMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  if (sent < total) {
    const std::optional<int> code = d.Wait(1000);
    Fail(c, "the door stopped taking the flood after " + std::to_string(sent) + " bytes" +
                (code ? ", ended with " + std::to_string(*code) : std::string()));
  }
  // The redraw key a little after the flood, as a caller would press it:
  // what the ring dropped while full is gone, what it holds is worked off,
  // and the bar screen must come back within 1 s of the flood's end.
  // A key that lands in a full ring is lost, as on the real line; a caller
  // who sees nothing presses it again a second later.
  const auto stopped = Clock::now();
  const auto sinceStop = [&] {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stopped).count());
  };
  d.Drain(kProbeDelayMs);
  bool answered = false;
  int presses = 0;
  while (!answered && sinceStop() < answerMs) {
    d.Send("R");
    ++presses;
    answered = d.ReadUntil(kGreeted, std::min(kPressAgainMs, std::max(answerMs - sinceStop(), 0)));
  }
  const int tookMs = sinceStop();
  if (!answered) Fail(c, "the key after the flood was not answered within " + std::to_string(tookMs) + " ms of its end");
  d.Send("Q");
  const std::optional<int> code = d.Wait(kPatienceMs);
  if (code != 0) Fail(c, "exit code " + (code ? std::to_string(*code) : std::string("none")));
  else if (!DayMerged(player) || !RecordWritten(player)) Fail(c, "the visit after the flood was not saved");
  std::cout << "flood: " << sent << " random bytes in " << floodMs << " ms; the key pressed " << kProbeDelayMs
            << " ms after it answered "
            << (answered ? std::to_string(tookMs) + " ms after the flood's end" : "not within " + std::to_string(answerMs) + " ms")
            << " (pressed " << presses << (presses == 1 ? " time)" : " times)")
            << "; " << c.failures << " failures\n";
  return c;
}

Counts Trials::NodesQuittingAtOnce(int nodes) {
  Counts c;
  c.trials = nodes;
  std::vector<std::unique_ptr<Door>> doors;
  // The files are made ready before any node starts: a node reading them
  // while they are rewritten here would be the trial's fault, not the bar's.
  for (int n = 1; n <= nodes; ++n) FreshDay(n);
  for (int n = 1; n <= nodes; ++n) doors.push_back(std::make_unique<Door>(kiv_, world_, n));
  int up = 0;
  for (size_t i = 0; i < doors.size(); ++i) {
    if (doors[i]->ReadUntil(kGreeted, kPatienceMs * 4)) {
      ++up;
      continue;
    }
    const std::optional<int> code = doors[i]->Wait(0);
    std::cout << "  node " << i + 1 << " ended with " << (code ? std::to_string(*code) : std::string("nothing"))
              << " before the bar screen, after " << doors[i]->ReceivedCount() << " bytes\n";
  }
  if (up != nodes) Fail(c, std::to_string(nodes - up) + " nodes never showed the bar");
  for (auto& d : doors) d->Send("Q", 1000);
  int clean = 0;
  for (size_t i = 0; i < doors.size(); ++i) {
    const std::optional<int> code = doors[i]->Wait(kPatienceMs * 4);
    if (code == 0) {
      ++clean;
      continue;
    }
    std::cout << "  node " << i + 1 << " ended with " << (code ? std::to_string(*code) : std::string("nothing"))
              << "\n";
  }
  if (clean != nodes) Fail(c, std::to_string(nodes - clean) + " nodes did not end with exit code 0");
  int kept = 0;
  for (int n = 1; n <= nodes; ++n) kept += DayMerged(n) && RecordWritten(n) ? 1 : 0;
  if (kept != nodes) Fail(c, std::to_string(nodes - kept) + " days lost");
  std::cout << "nodes quitting at once: " << nodes << " nodes, " << clean << " ended with exit code 0, " << kept
            << " days kept; " << c.failures << " failures\n";
  return c;
}

}  // namespace kiv::soak
