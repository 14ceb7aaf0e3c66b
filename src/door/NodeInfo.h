#pragma once
// The sysop's node information screen (the ALT-I hot key): the node's
// settings and the caller at a glance, on the local screen only, put away
// again after a key. The caller's screen is left as it was.
#include <functional>
#include <string>

#include "door/NodeSettings.h"
#include "platform/Platform.h"

namespace kiv::term {
class Output;
}

namespace kiv::door {

class NodeInfo {
 public:
  NodeInfo(const platform::Platform& pf, const NodeSettings& node, term::Output& output)
      : pf_(pf), node_(node), output_(output) {}

  // Where the door's display name and the caller's name in the host game
  // come from; unset, they show empty.
  void SetDisplayName(std::function<std::string()> f) { displayName_ = std::move(f); }
  void SetCallerName(std::function<std::string()> f) { callerName_ = std::move(f); }

  void ShowNodeInfo();

 private:
  void WriteBox(const std::string& name);
  void WriteSettings();

  platform::Platform pf_;
  const NodeSettings& node_;
  term::Output& output_;
  std::function<std::string()> displayName_;
  std::function<std::string()> callerName_;
};

// The title line between the box's sides: n blanks on each side of the name,
// n = (40 - visible length) / 2.
std::string CentredTitle(const std::string& name);

}  // namespace kiv::door
