#pragma once
// The sysop's status line on the bottom row of the local screen: who is on
// which node and how much of the caller's time is left. The redraw that finds
// fewer than two minutes left ends the visit.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Platform.h"


namespace kiv::term {

class Input;

// Who is on which node, and the line's colour, as the start-up read them.
struct StatusFacts {
  std::string caller = " ";
  int node = 0;
  uint8_t foreground = 7;
};

// What the key wait redraws now and then.
class StatusDisplay {
 public:
  virtual ~StatusDisplay() = default;
  virtual void DrawStatusLine() = 0;
};

class StatusLine final : public StatusDisplay {
 public:
  StatusLine(const platform::Platform& pf, Input& input) : pf_(pf), input_(input) {}

  // Asked on every redraw; unset, the line shows no caller on node 0.
  void SetFacts(std::function<StatusFacts()> facts) { facts_ = std::move(facts); }

  void DrawStatusLine() override;

  // The module's name on the status line and the sysop's information box.
  void SetDisplayName(std::string_view name);
  const std::string& DisplayName() const { return displayName_; }

  // The next redraw draws the fixed part again (the start-up calls it).
  void Reset() { firstTime_ = true; }

 private:
  void FixedPart();
  void TimePart();
  // Writes into row 25 cell by cell, cut at column 80, so nothing scrolls.
  void Put(int column, std::string_view text, uint8_t attr);

  platform::Platform pf_;
  Input& input_;
  StatusFacts Facts() const { return facts_ ? facts_() : StatusFacts{}; }

  std::function<StatusFacts()> facts_;
  bool firstTime_ = true;
  std::string displayName_;
};

}  // namespace kiv::term
