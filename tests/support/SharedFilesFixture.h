#pragma once
// A kit with shared file access on a temporary folder, and a manual clock
// that runs a hook after each pause: the moment another node lets go of a file.
#include <gtest/gtest.h>

#include <functional>

#include "files/SharedFiles.h"
#include "support/TempFolder.h"
#include "support/TestPlatform.h"

namespace kiv::test {

// Time moves only by pauses; onSleep runs after each one.
class HookClock final : public platform::Clock {
 public:
  explicit HookClock(platform::TimeOfDay t) : inner(t) {}
  platform::TimeOfDay Now() override { return inner.Now(); }
  platform::Date Today() override { return inner.Today(); }
  void Sleep(int ms) override {
    inner.Sleep(ms);
    ++sleeps;
    if (onSleep) onSleep();
  }
  void WaitForInput(int ms) override { inner.WaitForInput(ms); }
  platform::ManualClock inner;
  std::function<void()> onSleep;
  int sleeps = 0;
};

struct SharedFilesFixture {
  explicit SharedFilesFixture(platform::TimeOfDay start = {12, 0, 0, 0})
      : tp(dir.Path()), clock(start), pf(Pf()), reporter(tp.screen), shared(pf, reporter) {}
  platform::Platform Pf() {
    platform::Platform p = tp.Get();
    return platform::Platform{p.screen, p.keyboard, clock, p.files, p.exits,
                              p.random, p.speaker,  p.video, p.console};
  }
  // Another node's open of the same file, holding its lock until closed.
  int HoldOpen(const char* name, uint8_t mode) {
    int h = -1;
    EXPECT_EQ(tp.files.Open(name, mode, &h), 0);
    return h;
  }
  TempFolder dir;
  TestPlatform tp;
  HookClock clock;
  platform::Platform pf;  // the test platform on the hook clock
  files::ScreenReporter reporter;  // no output: the bare local screen
  files::SharedFiles shared;
};

}  // namespace kiv::test
