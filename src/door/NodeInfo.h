#pragma once
// The sysop's node information screen (the ALT-I hot key): the node's
// settings and the caller at a glance, on the local screen only, put away
// again after a key. The caller's screen is left as it was.
#include <functional>
#include <string>

namespace kiv {
struct Kit;
}

namespace kiv::door {

class NodeInfo {
 public:
  explicit NodeInfo(Kit& kit) : kit_(kit) {}

  // Where the door's display name and the caller's name in the host game
  // come from; unset, they show empty.
  void SetDisplayName(std::function<std::string()> f) { displayName_ = std::move(f); }
  void SetCallerName(std::function<std::string()> f) { callerName_ = std::move(f); }

  void ShowNodeInfo();

 private:
  void WriteBox(const std::string& name);
  void WriteSettings();

  Kit& kit_;
  std::function<std::string()> displayName_;
  std::function<std::string()> callerName_;
};

// The title line between the box's sides: n blanks on each side of the name,
// n = (40 - visible length) / 2.
std::string CentredTitle(const std::string& name);

}  // namespace kiv::door
