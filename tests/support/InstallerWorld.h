#pragma once
// The installer in-process: a host world made by the host stand-in and a
// bar folder in one temporary folder, the installer's kit on a fake
// platform whose keys are a script, and a console that keeps every line
// written, colour codes removed. A key wait with the script used up ends
// the run with kOutOfKeys, so a test whose flow went astray fails at once.
#include <string>
#include <string_view>
#include <vector>

#include "HostSim.h"
#include "installer/Installer.h"
#include "installer/InstallerKit.h"
#include "platform/ExitChain.h"
#include "platform/Platform.h"
#include "support/ScriptedRandom.h"
#include "support/TempFolder.h"

namespace kiv::test {

class LineLog final : public platform::ConsoleHost {
 public:
  void Present() override {}
  void Pump() override {}
  bool Headless() const override { return true; }
  void LogLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

class ScriptClock final : public platform::Clock {
 public:
  explicit ScriptClock(platform::Keyboard& keys) : keys_(keys) {}
  platform::TimeOfDay Now() override { return inner.Now(); }
  platform::Date Today() override { return inner.Today(); }
  void Sleep(int ms) override { inner.Sleep(ms); }
  void WaitForInput(int ms) override {
    if (keys_.Pending() == 0) platform::Halt(kOutOfKeys);
    inner.WaitForInput(ms);
  }
  static constexpr int kOutOfKeys = 99;
  platform::ManualClock inner;

 private:
  platform::Keyboard& keys_;
};

struct InstallerWorld {
  explicit InstallerWorld(int planets = 20) : InstallerWorld(planets, "bin") {}
  InstallerWorld(int planets, const std::string& binName)
      : bin(dir.File(binName) + "/"), clock(keyboard), files(dir.Path()), video(screen) {
    hostsim::WorldOptions o;
    o.planets = planets;
    hostsim::MakeWorld(world, o);
    std::filesystem::create_directories(bin);
  }

  // Runs the installer from its start on the keys; the exit code it would
  // end with (0 when the sysop quit).
  int Run(std::string_view keys) {
    keyboard.PushText(keys);
    installer::InstallerKit kit(platform::Platform{screen, keyboard, clock, files, exits, random, speaker, video, log});
    try {
      installer::Installer installer(kit.Screen(), kit.Shared(), kit.Files(), bin);
      installer.Run();
    } catch (const platform::ProgramEnd& end) {
      return end.code;
    }
    return 0;
  }

  std::string Log() const {
    std::string all;
    for (const auto& l : log.lines) all += l + "\n";
    return all;
  }
  bool Said(const std::string& text) const { return Log().find(text) != std::string::npos; }

  std::string ListPath(int planet) const { return world + "/MAIL/IGM" + std::to_string(planet) + ".DAT"; }
  std::string List(int planet) const { return ReadFile(ListPath(planet)); }
  void PutList(int planet, const std::string& text) const {
    std::ofstream(ListPath(planet), std::ios::binary) << text;
  }
  std::string BarLine() const { return "`#T`9he `#K`9iv|" + bin + "kiv *"; }
  void PutInBin(const std::string& name, const std::string& text) const {
    std::ofstream(bin + name, std::ios::binary) << text;
  }
  std::string InBin(const std::string& name) const { return ReadFile(bin + name); }

  TempFolder dir;
  const std::string world = dir.File("world");
  const std::string bin;
  platform::TextScreen screen;
  platform::Keyboard keyboard;
  ScriptClock clock;
  platform::LinuxDosFiles files;
  platform::ExitChain exits;
  ScriptedRandom random{7};
  platform::Speaker speaker;
  platform::VideoBios video;
  LineLog log;
};

}  // namespace kiv::test
