// The caller's line in bulk, measured from outside on the built kiv as a
// new user would run it: each figure beside a baseline measured in this run.
//   - processor, wire writes and main-thread system calls per full bar
//     screen (R), both drivers, on a pty and a socket; baseline one write();
//   - start to the last byte of the first bar screen; baseline a program
//     that reads the same files and writes the same bytes;
//   - key to echo of a step on the floor; baseline a plain echo program;
//   - standing still on the floor for 60 s; baseline a program blocked in read();
//   - processor per step with 4,000 extra files in the host folder against 10,
//     and with 4,000 files in MAIL/ while it changes every 50 ms against 10
//     (with the share of a core standing still there);
//   - peak resident memory of a short visit; baseline the same program as above.
// System calls are counted by the kernel through perf (only in the counting
// runs); the files kiv reads are listed once with strace.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "HostSim.h"
#include "LineProbe.h"
#include "e2e/KivProcess.h"

namespace {

using namespace linebench;

constexpr int kPatienceMs = 20000;
constexpr int kScreens = 20;
constexpr int kBatches = 5;
constexpr int kCountedScreens = 10;
constexpr int kStarts = 100;
constexpr int kRssRuns = 5;
constexpr int kKeys = 200;
constexpr int kIdleSeconds = 60;
// The time box is reached by an absolute move the first time, and then
// from the end of its last draw, five columns back.
const std::string kTimeBox = "\x1b[3;52f";
const std::string kBackOverTimeBox = "\x1b[5D";
constexpr char kFace = '\x01';

// LINEBENCH_KIV names another build's kiv (with its data files beside it),
// for the figures of a version before a change.
std::string Kiv() {
  const char* other = std::getenv("LINEBENCH_KIV");
  return other && *other ? other : std::string(KIV_BIN_DIR) + "/kiv";
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double Percentile(std::vector<double> v, int p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(p) / 100)];
}

// Where the bar screen in `got` ends (just past the face at the door, the
// only face it draws, and last); npos before.
size_t ScreenEnd(const std::string& got, size_t from = 0) {
  const size_t face = got.find(kFace, from);
  return face == std::string::npos ? face : face + 1;
}

// A host world with a bar folder of its own (the node file's BARDIR), so the
// day one run leaves in kivplay.dat never shortens the next run's visit.
struct World {
  World(const std::string& node, int extraFiles = 0) {
    char tmpl[] = "/tmp/kivline.XXXXXX";
    dir = ::mkdtemp(tmpl);
    kiv::hostsim::MakeWorld(dir);
    kiv::hostsim::InstallBarFiles(KIV_SOURCE_DIR "/data", dir + "/bar");
    std::ofstream(dir + "/NODE1.DAT", std::ios::binary) << node << "BARDIR " << dir << "/bar\r\n";
    std::ofstream(dir + "/INFO.1", std::ios::binary) << kiv::test::HandOffText(1, 1, 38400, 60, 3);
    for (int i = 0; i < extraFiles; ++i) std::ofstream(dir + "/OLD" + std::to_string(i) + ".LOG") << "x";
  }
  ~World() { std::filesystem::remove_all(dir); }
  std::string dir;
};

const char* kInternal = "BBSTYPE LOCAL\r\n";
const char* kFossil = "BBSTYPE LOCAL\r\nFOSSIL\r\n";

bool Greeted(Child& kiv, std::string& got) {
  return kiv.ReadUntil(got, kPatienceMs, [](const std::string& g) { return ScreenEnd(g) != std::string::npos; });
}

// The baselines: a program as small as a door could be (bench/plain).
std::string Baseline() { return std::string(KIV_BIN_DIR) + "/line_baseline"; }

// ---- screens ----

// Processor time of one write() of the bytes to a raw pseudo-terminal.
double OneWriteMs(const std::string& bytes) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  grantpt(master);
  unlockpt(master);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  termios t{};
  tcgetattr(slave, &t);
  cfmakeraw(&t);
  tcsetattr(slave, TCSANOW, &t);
  std::vector<double> ms;
  for (int i = 0; i < 50; ++i) {
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    (void)!write(slave, bytes.data(), bytes.size());
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    ms.push_back(static_cast<double>(b.tv_sec - a.tv_sec) * 1e3 + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e6);
    char buf[8192];
    size_t got = 0;
    while (got < bytes.size()) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
  }
  close(slave);
  close(master);
  return Median(ms);
}

// Asks for the bar screen again; the bytes of it, or empty when it did not come.
std::string Redraw(Child& kiv) {
  kiv.Send("r");
  std::string got;
  if (!Greeted(kiv, got)) return "";
  return got;
}

struct ScreenFigures {
  double cpuMs = -1, cpuLow = -1, cpuHigh = -1, wireWrites = -1, mainCalls = -1;
  size_t bytes = 0;
};

ScreenFigures MeasureScreens(const char* node, Child::Wire wire, bool cpu) {
  ScreenFigures f;
  World world(node);
  Child kiv(wire, world.dir, {Kiv(), "1"});
  std::string got;
  if (!kiv.Started() || !Greeted(kiv, got)) return f;
  kiv.ReadFor(1500);
  f.bytes = ScreenEnd(Redraw(kiv));
  if (cpu) {
    // Batches of screens; the median batch, and the spread, since the
    // machine is shared.
    std::vector<double> batches;
    for (int b = 0; b < kBatches; ++b) {
      kiv.ReadFor(300);
      const double c0 = CpuNs(kiv.Pid());
      for (int i = 0; i < kScreens; ++i)
        if (Redraw(kiv).empty()) return f;
      batches.push_back((CpuNs(kiv.Pid()) - c0) / 1e6 / kScreens);
    }
    f.cpuMs = Median(batches);
    f.cpuLow = *std::min_element(batches.begin(), batches.end());
    f.cpuHigh = *std::max_element(batches.begin(), batches.end());
  }
  if (!HavePerf()) return f;
  // What the process does standing still, to take out of the screens' count.
  kiv.ReadFor(300);
  double idleSeconds = 0;
  std::map<int, ThreadCalls> idle;
  {
    PerfCount perf(kiv.Pid());
    kiv.ReadFor(2000);
    idle = perf.Stop(idleSeconds);
  }
  kiv.ReadFor(300);
  double countedSeconds = 0, screensSeconds = 0;
  std::map<int, ThreadCalls> busy;
  {
    PerfCount perf(kiv.Pid());
    const auto t0 = Clock::now();
    for (int i = 0; i < kCountedScreens; ++i)
      if (Redraw(kiv).empty()) return f;
    screensSeconds = MsSince(t0) / 1000;
    busy = perf.Stop(countedSeconds);
  }
  const double standing = std::max(0.0, countedSeconds - screensSeconds) / idleSeconds;
  double writes = 0, main = 0;
  for (const auto& [tid, c] : busy) {
    const ThreadCalls still = idle.count(tid) ? idle.at(tid) : ThreadCalls{};
    writes += c.wireWrites - still.wireWrites * standing;
    if (tid == kiv.Pid()) main += c.all - still.all * standing;
  }
  f.wireWrites = writes / kCountedScreens;
  f.mainCalls = main / kCountedScreens;
  return f;
}

void Screens() {
  std::printf("-- one full bar screen (R), %d batches of %d screens each\n", kBatches, kScreens);
  std::string bytes;
  {
    World world(kInternal);
    Child kiv(Child::Wire::Pty, world.dir, {Kiv(), "1"});
    std::string got;
    if (kiv.Started() && Greeted(kiv, got)) {
      kiv.ReadFor(1500);
      std::string r = Redraw(kiv);
      bytes = r.substr(0, ScreenEnd(r));
    }
  }
  const double base = OneWriteMs(bytes);
  std::printf("baseline: one write() of the same %zu bytes: %.3f ms of processor\n", bytes.size(), base);
  struct Case {
    const char* name;
    const char* node;
    Child::Wire wire;
    bool cpu;
  };
  const Case cases[] = {{"internal, pty", kInternal, Child::Wire::Pty, true},
                        {"FOSSIL, pty", kFossil, Child::Wire::Pty, true},
                        {"internal, socket", kInternal, Child::Wire::Socket, true},
                        {"FOSSIL, socket", kFossil, Child::Wire::Socket, true}};
  for (const Case& c : cases) {
    ScreenFigures f = MeasureScreens(c.node, c.wire, c.cpu);
    std::printf("%-17s %zu bytes; processor %.3f ms (batches %.3f-%.3f; %.0f x baseline); wire writes %.1f; "
                "main-thread system calls %.1f\n",
                c.name, f.bytes, f.cpuMs, f.cpuLow, f.cpuHigh, base > 0 ? f.cpuMs / base : 0.0, f.wireWrites,
                f.mainCalls);
  }
  if (!HavePerf()) std::printf("(perf cannot count system calls here: no counts of writes and calls)\n");
}

// ---- start ----

// The files kiv opens up to its first bar screen, as strace saw them, and
// the system calls it made to get there (*calls; its own newfstatat in *stats).
std::vector<std::string> FilesRead(const World& world, int* calls, int* stats) {
  const std::string log = "/tmp/linebench-open." + std::to_string(getpid());
  *calls = *stats = 0;
  {
    Child kiv(Child::Wire::Pty, world.dir, {"/usr/bin/strace", "-f", "-qq", "-o", log, Kiv(), "1"});
    std::string got;
    if (!Greeted(kiv, got)) return {};
  }  // killed here, before it ends the visit
  std::vector<std::string> files;
  std::ifstream in(log);
  std::string line;
  bool screen = false;
  std::map<std::string, std::string> unfinished;  // by thread: a call another thread's cut in two
  while (std::getline(in, line)) {
    if (screen || line.find("+++") != std::string::npos) continue;
    const std::string tid = line.substr(0, line.find(' '));
    const std::string kCut = " <unfinished ...>";
    if (line.size() > kCut.size() && line.compare(line.size() - kCut.size(), kCut.size(), kCut) == 0) {
      unfinished[tid] = line.substr(0, line.size() - kCut.size());
      continue;
    }
    if (const size_t r = line.find("resumed>"); r != std::string::npos) {
      line = unfinished[tid] + line.substr(r + 8);
      unfinished.erase(tid);
    }
    screen = line.find("write(1, \"\\33[0m\\33[2J") != std::string::npos;
    ++*calls;
    *stats += line.find("newfstatat(") != std::string::npos;
    if (line.find("openat(") == std::string::npos && line.find(" open(") == std::string::npos) continue;
    const size_t q = line.find('"');
    const size_t q2 = line.find('"', q + 1);
    const size_t eq = line.rfind("= ");
    if (q == std::string::npos || q2 == std::string::npos || eq == std::string::npos) continue;
    if (std::atoi(line.c_str() + eq + 2) < 0 || line.compare(eq + 2, 1, "-") == 0) continue;
    std::string path = line.substr(q + 1, q2 - q - 1);
    if (path.empty() || path[0] != '/') path = world.dir + "/" + path;
    const std::string bin = Kiv().substr(0, Kiv().rfind('/'));
    if (path.rfind(world.dir, 0) != 0 && path.rfind(bin, 0) != 0) continue;
    if (std::filesystem::is_regular_file(path)) files.push_back(path);
  }
  std::remove(log.c_str());
  return files;
}

// The shared libraries a running process has mapped, by file name.
std::string Libraries(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    const size_t slash = line.rfind('/');
    if (slash == std::string::npos || line.find(".so", slash) == std::string::npos) continue;
    const std::string name = line.substr(slash + 1);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  std::string all;
  for (const auto& n : names) all += (all.empty() ? "" : " ") + n;
  return all;
}

// One start on a pseudo-terminal: the time to `done`, the bytes so far in
// *got; the program is killed after it (nothing else it does is timed).
template <typename Done>
double TimedStart(const World& world, const std::vector<std::string>& argv, std::string* got, Done done) {
  Child child(Child::Wire::Pty, world.dir, argv);
  got->clear();
  if (!child.Started() || !child.ReadUntil(*got, kPatienceMs, done)) return -1;
  return MsSince(child.StartedAt());
}

// Peak resident memory of a visit that shows the bar screen and ends on Q;
// the libraries it maps into *libraries.
double VisitRss(const World& world, std::string* libraries) {
  Child kiv(Child::Wire::Pty, world.dir, {Kiv(), "1"});
  std::string got;
  if (!kiv.Started() || !Greeted(kiv, got)) return -1;
  *libraries = Libraries(kiv.Pid());
  kiv.Send("q");
  rusage u{};
  return kiv.Wait(kPatienceMs, &u) == 0 ? static_cast<double>(u.ru_maxrss) : -1;
}

void Start() {
  std::printf("-- start to the last byte of the first bar screen, %d runs each, pty, taken in turns\n", kStarts);
  World world(kInternal);
  // The visits measured for memory come first, so every start timed after
  // them finds a bar that has kept a day, as a bar in use has.
  std::vector<double> rss;
  std::string libraries;
  for (int i = 0; i < kRssRuns; ++i) rss.push_back(VisitRss(world, &libraries));
  std::string screen;
  const auto greeted = [](const std::string& g) { return ScreenEnd(g) != std::string::npos; };
  if (TimedStart(world, {Kiv(), "1"}, &screen, greeted) < 0) {
    std::printf("kiv did not draw the bar screen\n");
    return;
  }
  screen = screen.substr(0, ScreenEnd(screen));
  int calls = 0, stats = 0;
  const std::vector<std::string> files = FilesRead(world, &calls, &stats);
  const std::string list = world.dir + "/../linebench-files." + std::to_string(getpid());
  const std::string bytes = list + ".bytes";
  {
    std::ofstream l(list);
    for (const auto& f : files) l << f << "\n";
    std::ofstream(bytes, std::ios::binary) << screen;
  }
  // Taken in turns, first one then the other going first (a start right
  // after the lighter program's is the quicker), so that whatever the machine
  // is doing meanwhile falls on both alike; each is killed once its screen
  // is out.
  std::vector<double> ms, baseMs;
  std::string got;
  const auto timeKiv = [&] { ms.push_back(TimedStart(world, {Kiv(), "1"}, &got, greeted)); };
  const auto timeBase = [&] {
    baseMs.push_back(TimedStart(world, {Baseline(), "replay", list, bytes}, &got,
                                [&](const std::string& g) { return g.size() >= screen.size(); }));
  };
  for (int i = 0; i < kStarts; ++i) {
    if (i % 2 == 0) {
      timeKiv();
      timeBase();
    } else {
      timeBase();
      timeKiv();
    }
  }
  std::vector<double> baseRss;
  for (int i = 0; i < kRssRuns; ++i) {
    Child base(Child::Wire::Pty, world.dir, {Baseline(), "replay", list, bytes});
    std::string shown;  // its own: the program is stopped only once its screen is out
    base.ReadUntil(shown, kPatienceMs, [&](const std::string& g) { return g.size() >= screen.size(); });
    kill(base.Pid(), SIGTERM);
    rusage u{};
    base.Wait(kPatienceMs, &u);
    baseRss.push_back(static_cast<double>(u.ru_maxrss));
  }
  std::remove(list.c_str());
  std::remove(bytes.c_str());
  if (std::find(ms.begin(), ms.end(), -1.0) != ms.end()) std::printf("(a start of kiv did not draw the bar screen)\n");
  std::printf("kiv: median %.2f ms, best %.2f ms (%zu bytes)\n", Median(ms), *std::min_element(ms.begin(), ms.end()),
              screen.size());
  // The machine's speed drifts over a run; a start set against the
  // baseline's start of the same turn leaves the drift out.
  std::vector<double> paired;
  for (size_t i = 0; i < ms.size() && i < baseMs.size(); ++i)
    if (ms[i] > 0 && baseMs[i] > 0) paired.push_back(ms[i] / baseMs[i]);
  std::printf("baseline reading the same %zu files and writing the same bytes: median %.2f ms; ratio %.2f\n",
              files.size(), Median(baseMs), Median(paired));
  std::printf("(the ratio is the median of %zu starts each against the baseline's of the same turn; "
              "the medians' ratio is %.2f)\n",
              paired.size(), Median(ms) / Median(baseMs));
  if (files.empty()) std::printf("(strace is missing: the baseline read no files)\n");
  else
    std::printf("kiv's system calls up to the bar screen's first write: %d, %d of them newfstatat\n", calls, stats);
  std::printf("-- peak resident memory of a short visit (start, bar screen, Q)\n");
  std::printf("kiv: %.2f MB; baseline program: %.2f MB; ratio %.2f\n", Median(rss) / 1024, Median(baseRss) / 1024,
              Median(rss) / Median(baseRss));
  std::printf("libraries kiv maps with the sysop's screen headless: %s\n", libraries.c_str());
}

// ---- keys ----

// Steps up and down between the door and the cell above it; the time from
// each key to the face on the caller's line.
std::vector<double> Steps(Child& kiv, int n) {
  std::vector<double> ms;
  for (int i = 0; i < n; ++i) {
    std::string got;
    const auto t0 = Clock::now();
    kiv.Send(i % 2 == 0 ? "8" : "2");
    if (!kiv.ReadUntil(got, 2000, [](const std::string& g) { return g.find(kFace) != std::string::npos; })) {
      std::printf("step %d: no face within 2 s\n", i);
      continue;
    }
    ms.push_back(MsSince(t0));
    kiv.ReadFor(2);  // the rest of the step's bytes
  }
  return ms;
}

void Keys() {
  std::printf("-- key to echo, %d keys, pty\n", kKeys);
  std::vector<double> base;
  {
    World world(kInternal);
    Child echo(Child::Wire::Pty, world.dir, {Baseline(), "echo"});
    usleep(100000);
    for (int i = 0; i < kKeys; ++i) {
      std::string got;
      const auto t0 = Clock::now();
      echo.Send("x");
      if (echo.ReadUntil(got, 2000, [](const std::string& g) { return !g.empty(); })) base.push_back(MsSince(t0));
    }
  }
  std::printf("baseline echo program: median %.3f ms, 99th %.3f ms\n", Median(base), Percentile(base, 99));
  for (const char* node : {kInternal, kFossil}) {
    World world(node);
    Child kiv(Child::Wire::Pty, world.dir, {Kiv(), "1"});
    std::string got;
    if (!kiv.Started() || !Greeted(kiv, got)) return;
    kiv.ReadFor(1500);
    const std::vector<double> ms = Steps(kiv, kKeys);
    std::printf("%-8s a step on the floor: median %.3f ms (%.1f x), 99th %.3f ms, worst %.3f ms\n",
                node == kInternal ? "internal" : "FOSSIL", Median(ms), Median(ms) / Median(base), Percentile(ms, 99),
                ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()));
  }
}

// ---- standing still ----

// The visible text of each time-box draw in order.
std::vector<std::string> TimeBoxTexts(const std::string& got) {
  std::vector<std::string> texts;
  auto next = [&](size_t from, size_t& moveSize) {
    const size_t a = got.find(kTimeBox, from), b = got.find(kBackOverTimeBox, from);
    moveSize = a <= b ? kTimeBox.size() : kBackOverTimeBox.size();
    return std::min(a, b);
  };
  size_t moveSize = 0;
  for (size_t at = next(0, moveSize); at != std::string::npos; at = next(at + 1, moveSize)) {
    std::string text;
    for (size_t i = at + moveSize; i < got.size() && text.size() < 5; ++i) {
      if (got[i] == '\x1b') {
        while (i < got.size() && !std::isalpha(static_cast<unsigned char>(got[i]))) ++i;
        continue;
      }
      text += got[i];
    }
    texts.push_back(text);
  }
  return texts;
}

void Idle() {
  std::printf("-- standing still on the floor for %d s, pty\n", kIdleSeconds);
  World world(kInternal);
  Child kiv(Child::Wire::Pty, world.dir, {Kiv(), "1"});
  Child base(Child::Wire::Pty, world.dir, {Baseline(), "echo"});
  std::string got;
  if (!kiv.Started() || !Greeted(kiv, got)) return;
  kiv.ReadFor(2000);
  const double c0 = CpuNs(kiv.Pid()), b0 = CpuNs(base.Pid());
  const long w0 = MainThreadSwitches(kiv.Pid()), bw0 = MainThreadSwitches(base.Pid());
  const auto t0 = Clock::now();
  const std::string still = kiv.ReadFor(kIdleSeconds * 1000);
  const double wall = MsSince(t0) / 1000;
  const double cpu = (CpuNs(kiv.Pid()) - c0) / 1e9, bcpu = (CpuNs(base.Pid()) - b0) / 1e9;
  const long wakes = MainThreadSwitches(kiv.Pid()) - w0, bwakes = MainThreadSwitches(base.Pid()) - bw0;
  const std::vector<std::string> texts = TimeBoxTexts(still);
  int repeats = 0;
  for (size_t i = 1; i < texts.size(); ++i) repeats += texts[i] == texts[i - 1];
  std::printf("kiv: %.4f%% of a core, %.1f main-thread wake-ups/s; baseline blocked in read(): %.4f%%, %.1f/s\n",
              100 * cpu / wall, static_cast<double>(wakes) / wall, 100 * bcpu / wall,
              static_cast<double>(bwakes) / wall);
  std::printf("on the line: %.1f bytes/s, %zu time-box draws, %d of them the same text as the one before\n",
              static_cast<double>(still.size()) / wall, texts.size(), repeats);
}

// ---- the host folder ----

// A host folder as a sysop's is: it has stood still for a while. (kiv does
// not trust a listing of a folder changed within the last second or two,
// unless the kernel reports the folder's changes.)
double StepCpuMs(int extraFiles) {
  World world(kInternal, extraFiles);
  Child kiv(Child::Wire::Pty, world.dir, {Kiv(), "1"});
  std::string got;
  if (!kiv.Started() || !Greeted(kiv, got)) return -1;
  kiv.ReadFor(3000);
  const double c0 = CpuNs(kiv.Pid());
  Steps(kiv, kKeys);
  return (CpuNs(kiv.Pid()) - c0) / 1e6 / kKeys;
}

// Another node at work in MAIL/ every 50 ms: a reply written to a
// temporary file, then renamed over the player's mail file, in turn.
class MailChanger {
 public:
  explicit MailChanger(const std::string& mail)
      : thread_([this, mail] {
          for (int i = 0; !stop_; ++i) {
            if (i % 2 == 0) std::ofstream(mail + "/TEM9.TMP") << "reply";
            else std::filesystem::rename(mail + "/TEM9.TMP", mail + "/MAIL9.DAT");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
        }) {}
  ~MailChanger() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct ChangingFigures {
  double stepMs = -1, idleShare = -1;
};

ChangingFigures ChangingMail(int mailFiles, int idleSeconds) {
  ChangingFigures f;
  World world(kInternal);
  const std::string mail = world.dir + "/MAIL";
  for (int i = 0; i < mailFiles; ++i) std::ofstream(mail + "/MAB" + std::to_string(1000 + i) + ".DAT") << "x";
  Child kiv(Child::Wire::Pty, world.dir, {Kiv(), "1"});
  std::string got;
  if (!kiv.Started() || !Greeted(kiv, got)) return f;
  MailChanger changer(mail);
  kiv.ReadFor(1500);
  const double c0 = CpuNs(kiv.Pid());
  Steps(kiv, kKeys);
  f.stepMs = (CpuNs(kiv.Pid()) - c0) / 1e6 / kKeys;
  if (idleSeconds <= 0) return f;
  kiv.ReadFor(1000);
  const double i0 = CpuNs(kiv.Pid());
  const auto t0 = Clock::now();
  kiv.ReadFor(idleSeconds * 1000);
  f.idleShare = 100 * (CpuNs(kiv.Pid()) - i0) / 1e6 / MsSince(t0);
  return f;
}

void Folder() {
  std::printf("-- processor per step on the floor, %d steps\n", kKeys);
  const double few = StepCpuMs(10), many = StepCpuMs(4000);
  std::printf("10 extra files in the host folder: %.3f ms; 4,000: %.3f ms; ratio %.2f\n", few, many, many / few);
  // Three runs of each, side by side; the medians.
  constexpr int kRuns = 3, kStill = 20;
  std::vector<double> fewMs, manyMs, manyIdle;
  for (int r = 0; r < kRuns; ++r) {
    fewMs.push_back(ChangingMail(10, 0).stepMs);
    const ChangingFigures m = ChangingMail(4000, kStill);
    manyMs.push_back(m.stepMs);
    manyIdle.push_back(m.idleShare);
  }
  std::printf("MAIL/ changed every 50 ms, 10 files: %.3f ms; 4,000 files: %.3f ms; ratio %.2f (median of %d)\n",
              Median(fewMs), Median(manyMs), Median(manyMs) / Median(fewMs), kRuns);
  std::printf("standing still %d s beside the 4,000 changing files: %.4f%% of a core\n", kStill, Median(manyIdle));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string only = argc >= 2 ? argv[1] : "";
  const std::pair<const char*, std::function<void()>> parts[] = {
      {"screens", Screens}, {"start", Start}, {"keys", Keys}, {"folder", Folder}, {"idle", Idle}};
  for (const auto& [name, run] : parts)
    if (only.empty() || only == name) run();
  return 0;
}
