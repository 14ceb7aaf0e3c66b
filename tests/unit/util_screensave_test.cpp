/*
 * Checks that a saved screen comes back with its cells and cursor after being overwritten, and
 * that a restore without a save changes nothing.
 */
#include "util/ScreenSave.h"

#include <gtest/gtest.h>

#include "support/TestPlatform.h"

namespace kiv::util {
namespace {

TEST(ScreenSave, RestorePutsBackCellsAndCursor) {
  test::TestPlatform tp;
  ScreenSave save(tp.screen);
  tp.screen.SetAttr(platform::MakeAttr(14, 1));
  tp.screen.GotoXY(10, 5);
  tp.screen.Write("caller view");
  const auto before = tp.screen.SaveBytes();
  save.Save();

  tp.screen.SetAttr(7);
  tp.screen.ClearWindow();
  tp.screen.GotoXY(1, 20);
  tp.screen.Write("sysop screen");
  save.Restore();

  EXPECT_EQ(tp.screen.SaveBytes(), before);
  // "caller view" is 11 characters written from column 10, so the cursor had stopped in column 21.
  EXPECT_EQ(tp.screen.CursorCol(), 21);
  EXPECT_EQ(tp.screen.CursorRow(), 5);
}

TEST(ScreenSave, RestoreWithoutSaveLeavesTheScreen) {
  test::TestPlatform tp;
  ScreenSave save(tp.screen);
  tp.screen.Write("keep");
  const auto before = tp.screen.SaveBytes();
  save.Restore();
  EXPECT_EQ(tp.screen.SaveBytes(), before);
  // Four letters from column 1 leave the cursor in column 5.
  EXPECT_EQ(tp.screen.CursorCol(), 5);
}

}  // namespace
}  // namespace kiv::util
