// The command line's long options, checked before anything is opened.
#include <gtest/gtest.h>

#include "door/Options.h"

namespace kiv::door {
namespace {

TEST(DoorOptions, EachArgumentListIsRunHelpVersionOrAMistake) {
  // An fd value needs a number that is not negative: fd:5 runs, while fd:, fd:-3 and fd:x are
  // mistakes. The telnet: prefix goes with fd alone, not with dev. The charset is compared without
  // regard to case, so AUTO is accepted.
  struct Case {
    std::vector<std::string> args;
    OptionCheck::Kind kind;
    // Searched for inside the message, so a row fixes the words it names and leaves the rest of
    // the wording free.
    const char* message;  // part of it
  } cases[] = {
      {{"1"}, OptionCheck::Run, ""},
      {{"1", "/L", "/B38400", "/Pc:\\drop"}, OptionCheck::Run, ""},
      {{"1", "--line=stdio"}, OptionCheck::Run, ""},
      {{"1", "--line=fd:5"}, OptionCheck::Run, ""},
      {{"1", "--line=dev:/dev/ttyS1"}, OptionCheck::Run, ""},
      {{"1", "--console=/dev/tty8"}, OptionCheck::Run, ""},
      {{"--help"}, OptionCheck::Help, ""},
      {{"1", "-h"}, OptionCheck::Help, ""},
      {{"--lien=fd:9", "--help"}, OptionCheck::Help, ""},  // asking for help is never a mistake
      {{"--version"}, OptionCheck::Version, ""},
      {{"1", "--lien=fd:9"}, OptionCheck::Error, "unknown option --lien=fd:9"},
      {{"1", "--"}, OptionCheck::Error, "unknown option --"},
      {{"1", "--line=fd:"}, OptionCheck::Error, "stdio, fd:N or dev:PATH"},
      {{"1", "--line=fd:-3"}, OptionCheck::Error, "stdio, fd:N or dev:PATH"},
      {{"1", "--line=dev:"}, OptionCheck::Error, "stdio, fd:N or dev:PATH"},
      {{"1", "--line=/dev/ttyS0"}, OptionCheck::Error, "stdio, fd:N or dev:PATH"},
      {{"1", "--console="}, OptionCheck::Error, "needs the path"},
      {{"1", "--line=telnet:fd:5"}, OptionCheck::Run, ""},
      {{"1", "--line=telnet:fd:x"}, OptionCheck::Error, "stdio, fd:N or dev:PATH, or telnet:fd:N"},
      {{"1", "--line=telnet:dev:/dev/ttyS0"}, OptionCheck::Error, "telnet:fd:N"},
      {{"1", "--charset=cp437"}, OptionCheck::Run, ""},
      {{"1", "--charset=utf8"}, OptionCheck::Run, ""},
      {{"1", "--charset=AUTO"}, OptionCheck::Run, ""},
      {{"1", "--charset=latin1"}, OptionCheck::Error, "--charset=latin1: the charset must be cp437, utf8 or auto"},
      {{"1", "--charset="}, OptionCheck::Error, "cp437, utf8 or auto"},
      {{"1", "--bar-dir=/srv/kiv2"}, OptionCheck::Run, ""},
      {{"1", "--bar-dir="}, OptionCheck::Error, "--bar-dir= needs the folder"},
  };
  for (const Case& c : cases) {
    // Labels a failure with the last argument, so a row must hold at least one: back() on an empty
    // vector is undefined.
    SCOPED_TRACE(c.args.back());
    OptionCheck got = CheckOptions(c.args);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_NE(got.message.find(c.message), std::string::npos) << got.message;
  }
}

TEST(DoorOptions, TheUsageNamesEveryOptionAndTheExitCodes) {
  const std::string usage = UsageText();
  // A plain list of words, tied to neither the parser nor the cases above. A new option has to be
  // added here by hand, or its absence from the usage text goes unnoticed.
  for (const char* part : {"/L", "/B", "/C", "/P", "--line=", "--console=", "--help", "--version", "Exit status",
                           "telnet:fd:N", "--charset=", "cp437", "utf8", "auto", "--bar-dir=", "BARDIR"})
    EXPECT_NE(usage.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace kiv::door
