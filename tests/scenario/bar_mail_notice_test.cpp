// The floor loop and the host game's mail notice, on the manual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HostSim.h"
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

TEST(BarMailNotice, APlainMessageWaitsForAKeyBeforeTheBarComesBack) {
  BarWorld w;
  w.Start();
  kiv::hostsim::Mail m;
  m.to = 1;
  m.lines = {"The shipment is in.", "Dock seven, noon."};  // no @KEY, no @REPLY
  m.notice = true;
  kiv::hostsim::PostMail(w.host, m);
  const int32_t start = w.tp.clock.Now().Hundredths();
  int looksAtMail = 0;
  bool pressed = false, back = false;
  // The caller reads for twenty looks at the keyboard, then presses a key;
  // once the bar is back, Q.
  w.tp.keyboard.SetPump([&] {
    const std::string screen = w.Screen();
    const bool mail = screen.find("The shipment is in.") != std::string::npos &&
                      screen.find("Dock seven, noon.") != std::string::npos;
    const bool bar = w.Row(22).find("Welcome to the Kiv!") != std::string::npos;
    if (!pressed && mail && !bar && screen.find("[MORE]") != std::string::npos) {
      if (++looksAtMail == 20) {
        pressed = true;
        w.Keys(" ");
      }
    } else if (pressed && !back && bar) {
      back = true;
      w.Keys("Q");
    } else if (w.tp.clock.Now().Hundredths() - start > 30 * 100 && w.tp.keyboard.Pending() == 0) {
      w.Keys(" Q");  // never shown as it should be: end the visit all the same
    }
  });
  EXPECT_EQ(w.Run([&] { w.bar.MainLoop(); }), 0);
  EXPECT_EQ(looksAtMail, 20) << "both lines stay on the screen at a MORE prompt until the key";
  EXPECT_TRUE(back) << "the bar screen is drawn again after the key";
  EXPECT_EQ(w.Screen().find("The shipment is in."), std::string::npos) << w.Screen();
}

}  // namespace
