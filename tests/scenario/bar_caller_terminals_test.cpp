// The bar with a caller on today's terminals: the keys they send in the
// rename editor, and one Enter for the CR LF they send for Enter.
#include <gtest/gtest.h>

#include <string>

#include "support/BarWorld.h"
#include "support/RecordingLine.h"
#include "term/Input.h"

using kiv::test::BarWorld;
using kiv::test::RecordingLine;

namespace {

struct CallerBar : BarWorld {
  CallerBar() {
    Start();
    CallerOn(line);
  }
  RecordingLine line;
};

TEST(BarCallerTerminals, DelHomeEndAndDeleteEditTheNewName) {
  struct Case {
    const char* name;
    std::string keys;
    std::string typed;
  } cases[] = {
      {"DEL erases left of the cursor", "\x1b[F\x7f\x7f\x7f\x7fZed\r", "Zed"},
      {"End, then DEL", "\x1b[4~\x7fy\r", "Bily"},
      {"Home and Delete", "\x1b[K\x1b[H\x1b[3~X\r", "Xill"},
      {"xterm's End and Home", "\x1bOF!\x1bOH\x1b[3~\r", "ill!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallerBar b;
    b.bar.Caller().name = "Bill";
    b.line.Queue(c.keys);
    EXPECT_EQ(b.bar.AskName(), c.typed);
    EXPECT_TRUE(b.line.incoming.empty());
  }
}

TEST(BarCallerTerminals, CrLfTurnsOnePage) {
  CallerBar b;
  b.line.Queue("\r\n\r\n");
  b.bar.Say("First|Second|Third");
  EXPECT_NE(b.MessageLine().find("Third"), std::string::npos) << b.MessageLine();
  EXPECT_FALSE(b.Kit().input.KeyWaiting()) << "no Enter is left over for the next prompt";
  EXPECT_TRUE(b.line.incoming.empty());
}

}  // namespace
