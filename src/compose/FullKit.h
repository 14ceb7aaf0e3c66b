#pragma once
// The composition root of kiv: the real machine (clock, files in the current
// folder, text screen, keyboard, the sysop's console), every kit module and
// the serial layer, wired through one Kit. A program builds one; scenario
// tests build theirs on a platform of their own. Nothing below it knows it.
#include <memory>
#include <string>
#include <vector>

#include "door/BadWords.h"
#include "door/Editors.h"
#include "door/NodeInfo.h"
#include "door/NodeSettings.h"
#include "door/Startup.h"
#include "compose/SerialOpener.h"
#include "serial/SerialLayer.h"
#include "files/SharedFiles.h"
#include "host/HostData.h"
#include "host/Mail.h"
#include "kit/Kit.h"
#include "term/Terminal.h"
#include "term/TextDisplay.h"

namespace kiv::compose {

class FullKit {
 public:
  // The real machine; the command line goes to the start-up.
  FullKit(int argc, char** argv);
  // A test's platform; the caller's line is whatever the settings attach.
  FullKit(platform::Platform pf, std::vector<std::string> args);
  ~FullKit();
  FullKit(const FullKit&) = delete;
  FullKit& operator=(const FullKit&) = delete;

  kiv::Kit& Kit() { return kit_; }
  // The start-up, then the sysop's screen where the settings put it.
  void KitStartup() { startup_.KitStartup(); }

 private:
  struct Machine;
  FullKit(std::unique_ptr<Machine> machine, const platform::Platform* pf, std::vector<std::string> args);
  void PlaceSysopScreen(const door::NodeSettings& node);
  void HandBackLine();

  std::unique_ptr<Machine> machine_;  // empty on a test's platform
  platform::Platform pf_;
  door::NodeSettings node_;
  term::Terminal term_;
  files::SharedFiles files_;
  door::BadWords badWords_;
  door::Startup startup_;
  door::Editors editors_;
  door::NodeInfo nodeInfo_;
  host::HostData hostData_;
  term::TextDisplay display_;
  host::Mail mail_;
  serial::SerialLayer serial_;
  SerialOpener opener_;
  kiv::Kit kit_;
  int handBackSlot_ = 0;
};

}  // namespace kiv::compose
