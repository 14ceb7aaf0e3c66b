// Nodes that quit together: 200 kivs at the bar are sent Q at the same
// instant, timed until the last one exits, with the days kept counted.
// Baseline, measured in this run: 200 processes doing the same merge
// (kivplay.dat and kivmcr.dat, each through a temporary file, fsync and
// rename) under a blocking whole-file lock on kivplay.lck. Median of 3.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "Door.h"
#include "HostSim.h"
#include "bar/BarRecords.h"

namespace fs = std::filesystem;
using kiv::soak::Door;

namespace {

using Steady = std::chrono::steady_clock;
constexpr int kNodes = 200;
constexpr int kRuns = 3;
constexpr int kPatienceMs = 60000;
constexpr int16_t kDay = 7;
const std::string kGreeted = "\x01";  // the bar screen's last byte: the face at the door

// MERGEBENCH_BIN names another build's bin folder (kiv and its data files),
// for the figures of a version before a change.
std::string BinDir() {
  const char* other = std::getenv("MERGEBENCH_BIN");
  return other && *other ? other : std::string(KIV_BIN_DIR);
}

// A file that cannot be opened gives an empty string, not an error. DaysKept then counts 0, and
// BaselineMerge starts from an all-zero table.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Takes its own copy because it sorts. With 3 runs the index is 3 / 2 = 1, the middle value; an
// even count would give the upper of the two middle ones.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double MsSince(Steady::time_point t0) {
  return std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
}

// A host world of 200 players and a bar folder of its own beside it.
struct World {
  World() {
    char tmpl[] = "/tmp/kivmerge.XXXXXX";
    root = ::mkdtemp(tmpl);
    prog = root + "/prog";
    world = root + "/world";
    fs::create_directories(prog);
    const fs::path bin = BinDir();
    fs::copy_file(bin / "kiv", prog + "/kiv");
    for (const char* f : {"kivbar.dat", "kivmcr.dat", "bumper.dat", "kivtxt.dat"})
      if (fs::exists(bin / f)) fs::copy_file(bin / f, fs::path(prog) / f);
    kiv::hostsim::WorldOptions o;
    o.players = kNodes;
    o.day = kDay;
    kiv::hostsim::MakeWorld(world, o);
    // Player 200 is written back with dead cleared, whatever MakeWorld put there, so the last node
    // has a living player too.
    kiv::host::PlayerRecord last = kiv::hostsim::ReadPlayer(world, kNodes);
    last.dead = 0;
    kiv::hostsim::WritePlayer(world, kNodes, last);
    for (int n = 1; n <= kNodes; ++n) kiv::hostsim::WriteHandOff(world, n, kiv::hostsim::HandOff{n, 1, 38400, 60, 3});
  }
  ~World() { fs::remove_all(root); }
  // Counts the players whose stamp is kDay, so a merge that overwrote another node's day shows as
  // a figure below 200.
  int DaysKept() const {
    const std::string play = ReadAll(prog + "/kivplay.dat");
    // A missing or wrongly sized file counts as no days kept; the check also keeps the copy below
    // within the fixed array.
    if (play.size() != kiv::bar::kPlayerFileSize) return 0;
    std::array<uint8_t, kiv::bar::kPlayerFileSize> a{};
    std::copy(play.begin(), play.end(), a.begin());
    const kiv::bar::PlayerTable t = kiv::bar::DecodePlayers(a);
    int kept = 0;
    for (int n = 1; n <= kNodes; ++n) kept += t[n].dayStamp == kDay ? 1 : 0;
    return kept;
  }
  std::string root, prog, world;
};

struct Figure {
  // Stays at -1 when a run fails, since both runners then return {} or put -1 here themselves.
  double ms = -1;
  int kept = 0;
};

Figure KivsQuitting() {
  World w;
  // Declared after w, so the doors are destroyed before the folder they run in is removed.
  std::vector<std::unique_ptr<Door>> doors;
  for (int n = 1; n <= kNodes; ++n) doors.push_back(std::make_unique<Door>(w.prog + "/kiv", w.world, n));
  // Every node must have reached the bar before the clock starts, or start-up time would be
  // counted as quitting time.
  for (size_t i = 0; i < doors.size(); ++i)
    if (!doors[i]->ReadUntil(kGreeted, kPatienceMs)) {
      std::printf("(node %zu never showed the bar; it had sent %zu bytes; its own screen said: %s)\n", i + 1,
                  doors[i]->ReceivedCount(), ReadAll(w.world + "/node" + std::to_string(i + 1) + ".err").c_str());
      return {};
    }
  const auto t0 = Steady::now();
  for (auto& d : doors) d->Send("Q", 1000);
  // Waiting in node order still measures the last exit, whichever node that is. An empty optional
  // also compares unequal to 0, so a timeout takes the failure branch along with a non-zero exit
  // code.
  for (size_t i = 0; i < doors.size(); ++i)
    if (const std::optional<int> code = doors[i]->Wait(kPatienceMs); code != 0) {
      std::printf("(node %zu ended with %s)\n", i + 1, code ? std::to_string(*code).c_str() : "nothing in time");
      return {};
    }
  // Braced values are evaluated left to right, so the time is taken before DaysKept reads the
  // file.
  return {MsSince(t0), w.DaysKept()};
}

// One node's merge as the bar does it, under a blocking lock.
void WriteVia(const std::string& name, const std::string& bytes) {
  // The process id keeps the temporary names of different nodes apart. The bytes are synced before
  // the rename puts them in place, so a reader opening the name finds the old file or the new one,
  // never half of either.
  const std::string tmp = name + "." + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
    ::_exit(2);
  ::close(fd);
  if (::rename(tmp.c_str(), name.c_str()) != 0) ::_exit(2);
}

// The lock is held from the read to the last rename; released any earlier, two nodes could start
// from the same table and one day would be lost. It sits on a file of its own because each rename
// replaces kivplay.dat with a new file, which a lock on the old one would not cover.
void BaselineMerge(const World& w, int player) {
  const int lock = ::open((w.prog + "/kivplay.lck").c_str(), O_RDWR | O_CREAT, 0644);
  // Zeroed fields mean start 0 and length 0, which is the whole file, and leave l_pid at 0 as this
  // kind of lock requires. Each child opens the lock file after the fork, so the locks belong to
  // separate open files and do exclude each other.
  struct flock fl {};
  fl.l_type = F_WRLCK;
  if (lock < 0 || ::fcntl(lock, F_OFD_SETLKW, &fl) != 0) ::_exit(2);
  std::string play = ReadAll(w.prog + "/kivplay.dat");
  std::array<uint8_t, kiv::bar::kPlayerFileSize> a{};
  std::copy_n(play.begin(), std::min(play.size(), a.size()), a.begin());
  kiv::bar::PlayerTable t = kiv::bar::DecodePlayers(a);
  t[player].dayStamp = kDay;
  const std::vector<uint8_t> out = kiv::bar::EncodePlayers(t);
  WriteVia(w.prog + "/kivplay.dat", std::string(out.begin(), out.end()));
  WriteVia(w.prog + "/kivmcr.dat", ReadAll(w.prog + "/kivmcr.dat"));
  ::close(lock);
}

Figure BaselineQuitting() {
  World w;
  const std::vector<uint8_t> empty = kiv::bar::EncodePlayers(kiv::bar::PlayerTable{});
  // The temporary stream closes at the end of this statement, so the table is complete on disk
  // before the first fork.
  std::ofstream(w.prog + "/kivplay.dat", std::ios::binary).write(reinterpret_cast<const char*>(empty.data()),
                                                                 static_cast<std::streamsize>(empty.size()));
  int gate[2];
  if (::pipe(gate) != 0) return {};
  std::vector<pid_t> kids;
  for (int n = 1; n <= kNodes; ++n) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate[1]);
      // Nothing is ever written to the pipe: the read returns at end of file, once no process
      // holds the write end. That is why each child closes its own copy first. Leaving through
      // _exit keeps a child from printing output the parent had buffered before the fork.
      char c;
      (void)::read(gate[0], &c, 1);  // all start when the gate opens
      BaselineMerge(w, n);
      ::_exit(0);
    }
    kids.push_back(pid);
  }
  ::close(gate[0]);
  const auto t0 = Steady::now();
  ::close(gate[1]);
  bool ok = true;
  for (pid_t pid : kids) {
    int status = 0;
    // ok stands last so that waitpid still runs after an earlier failure and the remaining
    // children are waited for.
    ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
  }
  return {ok ? MsSince(t0) : -1, w.DaysKept()};
}

}  // namespace

int main() {
  std::printf("-- %d nodes sent Q at the same instant, until the last exits\n", kNodes);
  std::vector<double> kiv, base;
  int keptLeast = kNodes;
  for (int r = 0; r < kRuns; ++r) {
    // Each runner builds a fresh World, so no run inherits stamps from the one before.
    const Figure b = BaselineQuitting();
    const Figure k = KivsQuitting();
    std::printf("run %d: kiv %.0f ms, %d of %d days kept; baseline %.0f ms\n", r + 1, k.ms, k.kept, kNodes, b.ms);
    kiv.push_back(k.ms);
    base.push_back(b.ms);
    keptLeast = std::min(keptLeast, k.kept);
  }
  std::printf("nodes quitting together: %.0f ms; baseline (blocking lock, same merge) %.0f ms; ratio %.2f "
              "(median of %d); fewest days kept %d of %d\n",
              Median(kiv), Median(base), Median(kiv) / Median(base), kRuns, keptLeast, kNodes);
  return 0;
}
