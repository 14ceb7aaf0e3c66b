/*
 * Checks that known error numbers give their fixed text and that others fall back to "Unknown
 * Error", with 163 as a case apart.
 */
#include "util/ErrorText.h"

#include <gtest/gtest.h>

namespace kiv::util {
namespace {

TEST(ErrorText, NamesKnownNumbersAndFallsBack) {
  // The fallback rows include gaps between known numbers, such as 153 and 155, as well as zero, a
  // negative and 217, just past a known one.
  struct Case {
    int number;
    const char* text;
  } cases[] = {
      {1, "Invalid function number"}, {2, "File not found"},      {5, "File access denied"},
      {18, "No more files"},          {103, "File not open"},     {106, "Invalid numeric format"},
      {150, "Disk is write-protected"}, {158, "Sector Not Found"}, {162, "Hardware failure"},
      {200, "Division by zero"},      {216, "General Protection fault"},
      {255, "Control Break Exit"},    {0, "Unknown Error"},       {7, "Unknown Error"},
      {153, "Unknown Error"},         {155, "Unknown Error"},     {217, "Unknown Error"},
      {-5, "Unknown Error"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorText(c.number), c.text) << c.number;
}

TEST(ErrorText, StrangeErrorIsItsOwnAndEndsUnknown) {
  std::string t = ErrorText(163);
  const std::string tail = "(unknown)";
  // Must hold before the next line, where the unsigned subtraction would wrap on a shorter text.
  ASSERT_GT(t.size(), tail.size());
  EXPECT_EQ(t.substr(t.size() - tail.size()), tail);
  EXPECT_NE(t, "Unknown Error");
}

}  // namespace
}  // namespace kiv::util
