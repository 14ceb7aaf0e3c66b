// Cost of the bar's files at the two ends of a visit: the start-up load with
// the day change, and the orderly end's locked merge of kivplay.dat and the
// rewrite of kivmcr.dat (each written beside the old one, synced, renamed).
// The end must finish well inside the second a BBS allows after a hang-up.
#include <benchmark/benchmark.h>

#include <fstream>

#include "bar/BarData.h"
#include "support/LocalKit.h"
#include "support/TempFolder.h"
#include "support/TestPlatform.h"

namespace {

using namespace kiv;

struct BarFolder {
  test::TempFolder root;
  BarFolder() {
    auto put = [this](const std::string& name, const std::vector<uint8_t>& b) {
      std::ofstream(root.Path() + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                                      static_cast<std::streamsize>(b.size()));
    };
    put("kivbar.dat", bar::EncodeCharacters(bar::Characters{}));
    put("kivmcr.dat", bar::EncodeChickens(bar::Chickens{}));
    std::ofstream(root.Path() + "/time.dat") << "9\r\n";
  }
};

void BM_LoadBarFiles(benchmark::State& state) {
  BarFolder f;
  test::TestPlatform tp(f.root.Path());
  test::LocalKit kit(tp.Get());
  for (auto _ : state) {
    bar::BarData d(kit.pf, kit.output, kit.shared);
    d.SetProgramDir(f.root.Path());
    d.LoadBarFiles(17);
    benchmark::DoNotOptimize(d.player.secondsLeft);
  }
}
BENCHMARK(BM_LoadBarFiles)->Unit(benchmark::kMicrosecond);

void BM_SaveBarFiles(benchmark::State& state) {
  BarFolder f;
  test::TestPlatform tp(f.root.Path());
  test::LocalKit kit(tp.Get());
  bar::BarData d(kit.pf, kit.output, kit.shared);
  d.SetProgramDir(f.root.Path());
  d.LoadBarFiles(17);
  for (auto _ : state) {
    d.player.secondsLeft++;
    d.SaveBarFiles();
  }
}
BENCHMARK(BM_SaveBarFiles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
