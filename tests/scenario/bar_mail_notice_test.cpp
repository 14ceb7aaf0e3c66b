// The floor loop and the host game's mail notice, on the manual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/BarWorld.h"

using namespace kiv::test;

namespace {

TEST(BarMailNotice, ANoticeAppearingWhileThePlayerStandsStillIsSeenWithinASecond) {
  BarWorld w;
  w.Start();
  const std::string notice = w.host + "/MAIL/play1.dat";
  ASSERT_TRUE(std::filesystem::is_directory(w.host + "/MAIL"));
  const int32_t start = w.tp.clock.Now().Hundredths();
  int32_t posted = -1, seen = -1;
  // Looked at before every look for a key: the host game posts the notice
  // two seconds into the visit, and the player leaves once it is taken.
  w.tp.keyboard.SetPump([&] {
    const int32_t now = w.tp.clock.Now().Hundredths();
    if (posted < 0 && now - start >= 200) {
      std::ofstream(notice) << "\r\n";
      posted = now;
    } else if (posted >= 0 && seen < 0 && !std::filesystem::exists(notice)) {
      seen = now;
      w.Keys("Q");
    } else if (now - start > 60 * 100) {
      w.Keys("Q");  // never seen: end the visit all the same
    }
  });
  EXPECT_EQ(w.Run([&] { w.bar.MainLoop(); }), 0);
  ASSERT_GE(posted, 0);
  ASSERT_GE(seen, 0) << "the notice was never taken";
  EXPECT_LE(seen - posted, 100) << "hundredths from the notice to the mail reader";
  EXPECT_NE(w.Row(22).find("Welcome to the Kiv!"), std::string::npos) << "the bar screen is drawn again";
}

}  // namespace
