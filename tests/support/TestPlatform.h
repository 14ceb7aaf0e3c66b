#pragma once
// A whole fake platform owned in one object: ManualClock, headless console,
// keyboard queue, files in a folder of the test's choosing, scripted draws
// (free draws from a fixed seed until a test gives a script).
#include <string>

#include "platform/Platform.h"
#include "support/ScriptedRandom.h"

namespace kiv::test {

struct TestPlatform {
  explicit TestPlatform(std::string baseDir = ".", platform::TimeOfDay start = {12, 0, 0, 0})
      : clock(start), files(std::move(baseDir)), video(screen) {}
  platform::TextScreen screen;
  platform::Keyboard keyboard;
  platform::ManualClock clock;
  platform::LinuxDosFiles files;
  platform::ExitChain exits;
  ScriptedRandom random{12345};
  platform::Speaker speaker;
  platform::VideoBios video;
  platform::HeadlessConsole console;
  platform::Platform Get() {
    return platform::Platform{screen, keyboard, clock, files, exits, random, speaker, video, console};
  }
};

}  // namespace kiv::test
