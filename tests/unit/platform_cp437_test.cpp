#include <gtest/gtest.h>

#include "platform/Cp437.h"

using kiv::platform::Cp437;

TEST(Cp437, CodesShowAsThePcShowsThem) {
  struct Case {
    int code;
    char32_t shown;
  } cases[] = {
      {0, U' '},         {1, U'\u263A'},   {7, U'\u2022'},   {13, U'\u266A'},  {27, U'\u2190'},
      {31, U'\u25BC'},   {'A', U'A'},      {'~', U'~'},      {127, U'\u2302'}, {128, U'\u00C7'},
      {176, U'\u2591'},  {179, U'\u2502'}, {196, U'\u2500'}, {201, U'\u2554'}, {219, U'\u2588'},
      {225, U'\u00DF'},  {250, U'\u00B7'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  const Cp437& t = Cp437::Table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(t.ToUnicode(static_cast<uint8_t>(c.code)), c.shown);
    EXPECT_EQ(t.FromUnicode(c.shown), c.code == 0 ? ' ' : c.code);
  }
  // Every code but 0 has a glyph of its own, so typing it back gives the code.
  for (int c = 1; c < 256; ++c) EXPECT_EQ(t.FromUnicode(t.ToUnicode(static_cast<uint8_t>(c))), c) << c;
  EXPECT_EQ(t.FromUnicode(U'\u20AC'), -1);  // the euro sign is not on a PC
}
