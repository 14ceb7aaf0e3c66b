// Cost of the text routines and of one bad-word filter pass over a long
// sysop list, the work done each time a player names something.
#include <benchmark/benchmark.h>

#include <string>

#include "support/TempFolder.h"
#include "support/TestPlatform.h"
#include "door/BadWords.h"
#include "files/SharedFiles.h"
#include "util/Text.h"

namespace {

using namespace kiv;

void BM_FitAndCentre(benchmark::State& state) {
  const std::string text = "`4The `%Kiv `9bar, `!open `@late";
  for (auto _ : state) {
    benchmark::DoNotOptimize(util::FitToWidth(text, 40));
    benchmark::DoNotOptimize(util::Centre(text, 79));
  }
}
BENCHMARK(BM_FitAndCentre);

void BM_WithSeparators(benchmark::State& state) {
  // Starts one above the lowest value, so the numbers carry a sign and ten digits, and n++ has
  // over four billion steps before it could overflow.
  int32_t n = -2147483647;
  for (auto _ : state) benchmark::DoNotOptimize(util::WithSeparators(n++));
}
BENCHMARK(BM_WithSeparators);

// The rule file, the platform and the filter are set up once outside the timed loop, so only the
// Filter calls are measured.
void BM_FilterWithRules(benchmark::State& state) {
  test::TempFolder dir;
  std::string rules = "; generated list\r\n";
  for (int i = 0; i < state.range(0); ++i) rules += "word" + std::to_string(i) + "|clean\r\n";
  dir.Put("BADWORDS.DAT", rules);
  test::TestPlatform tp(dir.Path());
  files::ScreenReporter reporter(tp.screen);
  files::SharedFiles shared(tp.Get(), reporter);
  door::BadWords filter(shared);
  const std::string name = "`4Captain `cword17 `8of the word250 fleet";
  for (auto _ : state) benchmark::DoNotOptimize(filter.Filter(name));
  state.SetLabel(std::to_string(state.range(0)) + " rules");
}
// With 10 rules the list ends at word9 and holds neither word17 nor word250; with 300 it holds
// both.
BENCHMARK(BM_FilterWithRules)->Arg(10)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
