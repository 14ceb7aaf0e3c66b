/*
 * Checks the filter that takes certain colour codes out of a text and replaces words by the rules
 * in a list file. The tests put that file into a temporary folder before calling the filter, and a
 * file that cannot be opened leaves the code filter working alone.
 */
#include "door/BadWords.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "support/TestPlatform.h"
#include "files/SharedFiles.h"

namespace kiv::door {
namespace {

struct Fixture {
  Fixture() : tp(dir.Path()), reporter(tp.screen), shared(tp.Get(), reporter), filter(shared) {}
  // The order of these members matters: the platform is built on this folder's path, and the
  // reporter, shared files and filter each take objects declared above them.
  test::TempFolder dir;
  test::TestPlatform tp;
  files::ScreenReporter reporter;
  files::SharedFiles shared;
  BadWords filter;
};

TEST(BadWords, WithoutAFileOnlyTheCodesAreFiltered) {
  Fixture f;
  EXPECT_EQ(f.filter.Filter("`cJoe`8"), "Joe");
  EXPECT_EQ(f.filter.Filter("`;Joe `r1x"), "Joe 1x");
  EXPECT_EQ(f.filter.Filter("`#Joe"), "`#Joe");
  EXPECT_EQ(f.filter.Filter(""), "");
}

TEST(BadWords, RulesApplyInFileOrder) {
  Fixture f;
  f.dir.Put("badwords.dat",
            "; the sysop's list\r\n"
            "darn|dang\r\n"
            "x\r\n"
            "   \r\n"
            "|nothing\r\n"
            "heck|HECK\r\n"
            "dang|drat\n"
            "boo|boohoo\r\n"
            "zap\r\n"
            "  ;darn|oops\r\n");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Darn it, DARN!", "Drat it, Drat!"},  // darn -> dang, then dang -> drat
      {"adarn", "adrat"},
      {"`4heck", "`4heck"},                  // equal fields change nothing, colours stay
      {"`2boo", "`2boohoo"},                 // holds its own word: once, colour kept
      {"zap it", " it"},                     // no replacement field removes the word
      {"`cclean`8", "clean"},
      {"x", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(f.filter.Filter(c.in), c.out) << c.in;
}

TEST(BadWords, WordSplitByColourCodesLosesTheColours) {
  Fixture f;
  f.dir.Put("BADWORDS.DAT", "darn|dang\r\n");
  // The word appears only once `3 is out of "da`3rn", so the result is built from the text without
  // codes. In the next call the word matches as it stands and `4 survives.
  EXPECT_EQ(f.filter.Filter("`4oh `2da`3rn`5!"), "oh dang!");
  EXPECT_EQ(f.filter.Filter("`4oh darn"), "`4oh dang");
}

TEST(BadWords, FileHeldTooLongLeavesOnlyTheCodeFilter) {
  Fixture f;
  f.dir.Put("BADWORDS.DAT", "darn|dang\r\n");
  int other = -1;
  // A second handle that denies all sharing keeps the filter waiting, at least 10000 ms on the
  // test clock, before it goes on without the list.
  ASSERT_EQ(f.tp.files.Open("BADWORDS.DAT", platform::openmode::kWrite | platform::openmode::kDenyAll, &other), 0);
  EXPECT_EQ(f.filter.Filter("`cdarn"), "darn");
  EXPECT_GE(f.tp.clock.TotalWaitedMs(), 10000);
  f.tp.files.Close(other);
  // The same filter object finds the rule now, so a failed attempt must not be remembered.
  EXPECT_EQ(f.filter.Filter("`cdarn"), "dang");
}

}  // namespace
}  // namespace kiv::door
