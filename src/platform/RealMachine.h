#pragma once
// The real services of one program on Linux (the system clock, files in the
// current folder, the sysop's terminal, the time-of-day seed), built before
// the kit that refers to them.
#include <cstdint>
#include <string>

#include "platform/InputSignal.h"
#include "platform/Platform.h"
#include "platform/ProcessMemory.h"
#include "platform/SysopConsole.h"

namespace kiv::platform {

struct RealMachine {
  RealMachine()
      : clock(&wake), files("."), video(screen), console(screen, keyboard, &wake),
        random(static_cast<uint32_t>(clock.Now().Hundredths())) {
    // A planted link is the sysop's to remove: told at once when nobody
    // watches the screen, and again once the program has ended.
    files.OnLinkRefused([this](const std::string& path) {
      const std::string line = "Not written through the symbolic link " + path + "; remove it.";
      console.LogLine(line);
      console.KeepForEnd(line);
    });
  }
  RealMachine(const RealMachine&) = delete;
  RealMachine& operator=(const RealMachine&) = delete;
  Platform Get() { return Platform{screen, keyboard, clock, files, exits, random, speaker, video, console}; }

  ProcessMemory memory;  // first: settled before anything starts a thread
  InputSignal wake;
  SystemClock clock;
  LinuxDosFiles files;
  TextScreen screen;
  Keyboard keyboard;
  ExitChain exits;
  Speaker speaker;
  VideoBios video;
  SysopConsole console;
  SeededRandom random;  // seeded once from the time of day
};

}  // namespace kiv::platform
