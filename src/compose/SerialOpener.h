#pragma once
// The start-up's way to the serial layer: opens the caller's line with the
// driver the node selects, puts the telnet and charset layers over it and
// hands the top one to the output.
#include <array>
#include <memory>

#include "door/NodeSettings.h"
#include "door/Startup.h"
#include "serial/LineStack.h"
#include "serial/SerialLayer.h"
#include "term/Output.h"

namespace kiv::compose {

class SerialOpener final : public door::LineOpener {
 public:
  SerialOpener(term::Output& output, serial::SerialLayer& serial, platform::Clock& clock)
      : output_(output), serial_(serial), clock_(clock) {}
  void SetPortTable(const std::array<door::PortEntry, 4>& table) override { serial_.SetPortTable(table); }
  bool OpenCallerLine(const door::NodeSettings& node) override;

 private:
  term::Output& output_;
  serial::SerialLayer& serial_;
  platform::Clock& clock_;
  std::unique_ptr<serial::LineStack> stack_;  // the telnet and charset layers over the line
};

}  // namespace kiv::compose
