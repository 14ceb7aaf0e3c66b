// Figures for the input layer: what a caller who thinks costs the processor
// while the bar waits for a key, and how fast keys are decoded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/InputSignal.h"
#include "support/RecordingLine.h"
#include "support/TestPlatform.h"
#include "term/Input.h"
#include "support/LocalKit.h"
#include "term/Output.h"

using namespace kiv;

namespace {

// A caller who types one key after a pause, measured on the wall clock.
class SlowCaller final : public term::CallerLine {
 public:
  explicit SlowCaller(std::chrono::milliseconds pause) : pause_(pause) {}
  void Start() { due_ = std::chrono::steady_clock::now() + pause_; }
  void Send(uint8_t) override {}
  bool DataWaiting() override { return std::chrono::steady_clock::now() >= due_; }
  uint8_t Receive() override {
    due_ = std::chrono::steady_clock::time_point::max();
    return 'k';
  }
  bool Carrier() override { return true; }

 private:
  std::chrono::milliseconds pause_;
  std::chrono::steady_clock::time_point due_ = std::chrono::steady_clock::time_point::max();
};

// The real clock and idle wait; the rest of the platform is the tests' fake.
void IdleWaitKey(benchmark::State& state) {
  test::TestPlatform tp;
  platform::InputSignal signal;
  platform::SystemClock clock(&signal);
  platform::Platform pf = tp.Get();
  platform::Platform real{pf.screen, pf.keyboard, clock, pf.files, pf.exits, pf.random, pf.speaker, pf.video,
                          pf.console};
  test::LocalKit kit(real);
  term::Output& output = kit.output;
  term::Input& input = kit.input;
  SlowCaller caller(std::chrono::milliseconds(state.range(0)));
  output.SetLocalMode(false);
  output.SetLine(&caller);
  for (auto _ : state) {
    caller.Start();
    benchmark::DoNotOptimize(input.WaitKey());
  }
  state.SetLabel("cpu/real is the share of a core an idle caller costs");
}
BENCHMARK(IdleWaitKey)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

// Cursor keys from the caller's terminal through the escape decoding.
void DecodeCursorKeys(benchmark::State& state) {
  test::TestPlatform tp;
  test::LocalKit kit(tp.Get());
  test::RecordingLine line;
  term::Output& output = kit.output;
  term::Input& input = kit.input;
  output.SetLocalMode(false);
  output.SetLine(&line);
  std::string burst;
  for (int i = 0; i < 1000; ++i) burst += "\x1b[A\x1b[1Bxy";
  for (auto _ : state) {
    line.Queue(burst);
    for (int i = 0; i < 4000; ++i) benchmark::DoNotOptimize(input.ReadChar());
  }
  state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(DecodeCursorKeys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
