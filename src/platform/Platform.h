#pragma once
// Everything the DOS machine gives a program, as one bundle of references.
// Programs build it from the real services; tests from fakes.
#include "platform/Clock.h"
#include "platform/ConsoleHost.h"
#include "platform/DosFiles.h"
#include "platform/ExitChain.h"
#include "platform/Keyboard.h"
#include "platform/Random.h"
#include "platform/Speaker.h"
#include "platform/TextScreen.h"
#include "platform/VideoBios.h"

namespace kiv::platform {

struct Platform {
  TextScreen& screen;
  Keyboard& keyboard;
  Clock& clock;
  DosFiles& files;
  ExitChain& exits;
  Random& random;
  Speaker& speaker;
  VideoBios& video;
  ConsoleHost& console;
  DosVersion dosVersion{};
};

}  // namespace kiv::platform
