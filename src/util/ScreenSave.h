#pragma once
// One saved copy of the local text screen and its cursor, for the sysop's
// screens that draw over the caller's view and put it back afterwards.
#include "platform/TextScreen.h"

namespace kiv::util {

class ScreenSave {
 public:
  explicit ScreenSave(platform::TextScreen& screen) : screen_(screen) {}

  void Save();
  // Puts the saved screen and cursor back; does nothing before the first Save.
  void Restore();

 private:
  platform::TextScreen& screen_;
  platform::TextScreen::Bytes bytes_{};
  int col_ = 1, row_ = 1;
  bool saved_ = false;
};

}  // namespace kiv::util
