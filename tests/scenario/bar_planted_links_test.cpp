// The bar's folders are group-writable, so any member of the BBS's group can
// plant a symbolic link under a name a visit writes. A whole visit never
// writes through one: the link's target stays as it was, and the day is
// kept. (ERROR.LOG: in the bar data's tests.)
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "HostSim.h"
#include "support/BarWorld.h"

namespace fs = std::filesystem;

namespace kiv::test {
namespace {

constexpr const char* kTarget = "somebody else's file\r\n";

struct Planted {
  const char* name;  // under the test's folder: bin/ is the bar's, host/ the host game's
  const char* keys;  // the visit: a key per step, each once the floor (or a MORE) waits
  bool mail = false;  // a message waits, with its notice
};

// Keys given one at a time, each once the visit waits for a key with
// nothing typed ahead (the statistics sheet drops keys typed early).
void TypeWhenAsked(BarWorld& w, std::string keys) {
  auto left = std::make_shared<std::string>(std::move(keys));
  w.tp.keyboard.SetPump([&w, left] {
    if (left->empty() || w.tp.keyboard.Pending() != 0) return;
    w.tp.keyboard.PushText(left->substr(0, 1));
    left->erase(0, 1);
  });
}

TEST(BarPlantedLinks, AVisitWritesThroughNoLinkAndKeepsItsDay) {
  const Planted cases[] = {
      {"bin/kivplay.tmp", "Q"},
      {"bin/kivmcr.tmp", "Q"},
      {"host/PNOW1.ANS", "VxQ"},
      {"host/MAIL/MAB1.DAT", "xQ", true},  // the mail read at the notice is archived there
  };
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.name);
    BarWorld w;
    w.PutBin("KTIMELMT.DAT", "7\r\n");
    w.dir.Put("target.txt", kTarget);
    fs::create_symlink(w.dir.File("target.txt"), w.dir.File(c.name));
    if (c.mail) {
      w.PutHost("MAIL/MAIL1.DAT", "  `9A line for the archive\r\n");
      w.PutHost("MAIL/play1.dat", "");
    }
    TypeWhenAsked(w, c.keys);
    w.Visit();
    if (c.mail) {
      EXPECT_FALSE(fs::exists(w.host + "/MAIL/MAIL1.DAT")) << "the mail was read";
    }
    EXPECT_EQ(w.dir.Get("target.txt"), kTarget) << "written through the link";
    EXPECT_EQ(w.Screen().find("somebody else's"), std::string::npos) << "the target was shown";
    const bar::BarPlayerRecord day = w.SavedDay(1);
    EXPECT_EQ(day.dayStamp, hostsim::ReadDay(w.host));
    EXPECT_EQ(day.secondsLeft, 7 * 60) << "the day was kept";
  }
}

}  // namespace
}  // namespace kiv::test
