// Cost of the host game's files at the two ends of a visit in a world of 200
// players: the start-up load (the caller's record, the ship file check, the
// game settings, the roster with its write-back of the caller, the planet
// names, the settings once more) and the end-of-visit save of the caller's
// record. Besides the time, each figure carries the file operations asked of
// DOS and the read and write system calls the kernel counted for them
// (/proc/self/io); `strace -c bin/bench_hostload` lists every system call.
#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <string>

#include "host/HostData.h"
#include "host/Records.h"
#include "files/SharedFiles.h"
#include "support/TempFolder.h"
#include "support/TestPlatform.h"
#include "term/Ansi.h"
#include "term/Input.h"
#include "support/LocalKit.h"
#include "term/Output.h"

namespace {

using namespace kiv;

constexpr int kPlayers = 200;
constexpr int kPlanets = 100;
constexpr int kCaller = 117;

// DosFiles that counts what it is asked to do.
class CountingFiles final : public platform::DosFiles {
 public:
  explicit CountingFiles(platform::DosFiles& inner) : in_(inner) {}
  int Open(std::string_view n, uint8_t m, int* h) override { return ++ops, in_.Open(n, m, h); }
  int Create(std::string_view n, int* h) override { return ++ops, in_.Create(n, h); }
  int CreateNew(std::string_view n, int* h) override { return ++ops, in_.CreateNew(n, h); }
  int CreateTemp(std::string_view l, std::string* m, int* h) override { return ++ops, in_.CreateTemp(l, m, h); }
  int Lock(std::string_view n, int w, int* h, std::string* r) override { return ++ops, in_.Lock(n, w, h, r); }
  int Read(int h, void* b, size_t n, size_t* g) override { return ++ops, in_.Read(h, b, n, g); }
  int Write(int h, const void* b, size_t n, size_t* w) override { return ++ops, in_.Write(h, b, n, w); }
  int Seek(int h, int64_t p) override { return ++ops, in_.Seek(h, p); }
  int Tell(int h, int64_t* p) override { return ++ops, in_.Tell(h, p); }
  int Size(int h, int64_t* s) override { return ++ops, in_.Size(h, s); }
  int Sync(int h) override { return ++ops, in_.Sync(h); }
  int Close(int h) override { return ++ops, in_.Close(h); }
  int Rename(std::string_view f, std::string_view t) override { return ++ops, in_.Rename(f, t); }
  int Delete(std::string_view n) override { return ++ops, in_.Delete(n); }
  int MakeDir(std::string_view n) override { return ++ops, in_.MakeDir(n); }
  bool Exists(std::string_view n) override { return ++ops, in_.Exists(n); }
  std::string Resolve(std::string_view n) override { return in_.Resolve(n); }
  int64_t ops = 0;

 private:
  platform::DosFiles& in_;
};

struct KernelIo {
  int64_t reads = 0, writes = 0;
  static KernelIo Now() {
    KernelIo io;
    std::ifstream f("/proc/self/io");
    std::string key;
    int64_t v = 0;
    while (f >> key >> v) {
      if (key == "syscr:") io.reads = v;
      if (key == "syscw:") io.writes = v;
    }
    return io;
  }
};

template <class Record>
void PutRecords(const test::TempFolder& dir, const char* name, int count, const std::function<void(Record&, int)>& fill) {
  std::ofstream out(dir.File(name), std::ios::binary);
  for (int n = 1; n <= count; ++n) {
    Record r;
    fill(r, n);
    auto b = r.Encode();
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
}

struct World {
  World() {
    PutRecords<host::PlayerRecord>(dir, "TRADER.DAT", kPlayers, [](host::PlayerRecord& r, int n) {
      r.name = "Trader " + std::to_string(n);
      r.location = static_cast<int16_t>(n % kPlanets + 1);
      r.money = 1000 * n;
    });
    PutRecords<host::GameRecord>(dir, "GAME.DAT", 1, [](host::GameRecord& g, int) { g.maxBank = 2000000; });
    PutRecords<host::PlanetRecord>(dir, "PLANETS.DAT", kPlanets,
                                   [](host::PlanetRecord& p, int n) { p.name = "Planet " + std::to_string(n); });
    std::ofstream(dir.File("SHIP.DAT"), std::ios::binary) << std::string(host::ShipRecord::kSize * 50, '\0');
  }
  test::TempFolder dir;
};

// The kit as the bar has it, on the real file system and a manual clock
// (nothing here waits when no other node holds the files).
struct Loader {
  explicit Loader(const World& w)
      : tp(w.dir.Path()), files(tp.files), kit(Pf()), data(kit.pf, kit.output, kit.shared) {}
  platform::Platform Pf() {
    platform::Platform p = tp.Get();
    return platform::Platform{p.screen, p.keyboard, p.clock, files, p.exits, p.random, p.speaker, p.video, p.console};
  }
  test::TestPlatform tp;
  CountingFiles files;
  test::LocalKit kit;
  host::HostData data;
};

void Report(benchmark::State& state, int64_t ops, const KernelIo& before, const KernelIo& after) {
  const double n = static_cast<double>(state.iterations());
  state.counters["dosOps"] = static_cast<double>(ops) / n;
  state.counters["readCalls"] = static_cast<double>(after.reads - before.reads) / n;
  state.counters["writeCalls"] = static_cast<double>(after.writes - before.writes) / n;
}

void BM_StartupLoad(benchmark::State& state) {
  World w;
  Loader l(w);
  const KernelIo before = KernelIo::Now();
  for (auto _ : state) {
    l.data.LoadCaller(kCaller);
    l.data.CheckShips();
    l.data.LoadGame();
    l.data.LoadRoster();
    l.data.LoadPlanets();
    l.data.LoadGame();
    benchmark::DoNotOptimize(l.data.Players().count);
  }
  Report(state, l.files.ops, before, KernelIo::Now());
}
BENCHMARK(BM_StartupLoad)->Unit(benchmark::kMicrosecond);

void BM_EndOfVisitSave(benchmark::State& state) {
  World w;
  Loader l(w);
  l.data.LoadCaller(kCaller);
  l.files.ops = 0;
  const KernelIo before = KernelIo::Now();
  for (auto _ : state) {
    l.data.Caller().money++;
    l.data.StoreCaller();
  }
  Report(state, l.files.ops, before, KernelIo::Now());
}
BENCHMARK(BM_EndOfVisitSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
