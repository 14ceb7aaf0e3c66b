/*
 * Copies the text screen and cursor; another Save replaces the copy, while Restore keeps it and
 * can be repeated.
 */
#include "util/ScreenSave.h"

namespace kiv::util {

void ScreenSave::Save() {
  platform::TextScreen& screen = screen_;
  bytes_ = screen.SaveBytes();
  col_ = screen.CursorCol();
  row_ = screen.CursorRow();
  saved_ = true;
}

void ScreenSave::Restore() {
  if (!saved_) return;
  platform::TextScreen& screen = screen_;
  screen.RestoreBytes(bytes_);
  screen.GotoXY(col_, row_);
}

}  // namespace kiv::util
