#include <gtest/gtest.h>

#include "platform/TextScreen.h"

using kiv::platform::TextScreen;

TEST(TextScreen, WrapsAtWindowEdgeAndScrollsInsideWindow) {
  TextScreen s;
  s.SetWindow(1, 1, 80, 24);
  s.GotoXY(80, 24);
  s.Write('A');
  // Writing the last cell of the window scrolls: the A moved up a row.
  EXPECT_EQ(s.At(80, 23).ch, 'A');
  EXPECT_EQ(s.At(80, 24).ch, ' ');
  EXPECT_EQ(s.CursorCol(), 1);
  EXPECT_EQ(s.CursorRow(), 24);
  // Row 25 is outside the window and untouched by the scroll.
  s.Put(1, 25, {'S', 0x17});
  s.WriteLine("x");
  EXPECT_EQ(s.At(1, 25).ch, 'S');
}

TEST(TextScreen, ControlCharactersActLikeAConsole) {
  TextScreen s;
  int bells = 0;
  s.OnBell([&] { ++bells; });
  s.Write(std::string_view("ab\x08" "c\x07\r"));
  EXPECT_EQ(s.At(1, 1).ch, 'a');
  EXPECT_EQ(s.At(2, 1).ch, 'c');
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(s.CursorCol(), 1);
}

TEST(TextScreen, SaveAndRestoreCopyTheFourThousandBytes) {
  TextScreen s;
  s.SetAttr(0x1E);
  s.Write(std::string_view("Hi"));
  auto saved = s.SaveBytes();
  EXPECT_EQ(saved[0], 'H');
  EXPECT_EQ(saved[1], 0x1E);
  s.ClearWindow();
  s.RestoreBytes(saved);
  EXPECT_EQ(s.At(2, 1).ch, 'i');
}
