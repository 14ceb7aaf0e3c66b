// The built data compiler as the build runs it: a text too wide for its
// place stops the build with the file and line on standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TempFolder.h"

using namespace kiv::test;

namespace {

// Runs datac; its exit code, standard error kept in `errors`.
int Datac(const TempFolder& f, const std::string& kind, const std::string& source, std::string* errors) {
  const std::string command = std::string(KIV_BIN_DIR) + "/datac " + kind + " " + f.File(source) + " " +
                              f.File("out.dat") + " 2>" + f.File("errors.txt");
  const int status = std::system(command.c_str());
  *errors = f.Get("errors.txt");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DatacProgram, AQuoteTooWideForTheMessageLineFailsTheBuildAndWritesNothing) {
  TempFolder f;
  f.Put("quotes.txt", "# the bartender's quotes\n`9Fits.\n`9" + std::string(48, 'q') + "\n");
  std::string errors;
  EXPECT_EQ(Datac(f, "quotes", "quotes.txt", &errors), 1);
  EXPECT_NE(errors.find("datac: " + f.File("quotes.txt") + ":3: quote is 48 columns, wider than the message line's 47"),
            std::string::npos)
      << errors;
  EXPECT_FALSE(f.Has("out.dat"));

  f.Put("quotes.txt", "`9Fits.\n`9" + std::string(47, 'q') + "\n");
  EXPECT_EQ(Datac(f, "quotes", "quotes.txt", &errors), 0) << errors;
  EXPECT_TRUE(f.Has("out.dat"));
}

}  // namespace
