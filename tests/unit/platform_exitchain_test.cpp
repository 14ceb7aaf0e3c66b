/*
 * Exercises an ExitChain, whose routines run from newest to oldest when Run is called, each
 * leaving the chain as it goes. Run returns the final exit code, which starts as its argument and
 * is replaced when a routine halts or throws.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ExitChain.h"

using namespace kiv::platform;

TEST(ExitChain, RunsEachRoutineOnceNewestFirst) {
  ExitChain chain;
  std::string order;
  chain.Install([&] { order += 'a'; });
  int b = chain.Install([&] { order += 'b'; });
  chain.Install([&] { order += 'c'; });
  // Removal goes by the number Install returned, so a and c stay and run as "ca".
  chain.Remove(b);
  EXPECT_EQ(chain.Run(7), 7);
  EXPECT_EQ(order, "ca");
  EXPECT_TRUE(chain.Empty());
  EXPECT_EQ(chain.Run(0), 0);  // a second end runs nothing again
  EXPECT_EQ(order, "ca");
}

TEST(ExitChain, AHaltInsideARoutineContinuesTheChainWithItsCode) {
  ExitChain chain;
  std::string order;
  chain.Install([&] { order += 'a'; });
  chain.Install([&] {
    order += 'b';
    Halt(3);
  });
  // A routine that installs another while the chain runs: the new one runs too.
  chain.Install([&] {
    // When c runs it puts d on top of the waiting b and a, so d is next and the order is "cdba".
    order += 'c';
    chain.Install([&] { order += 'd'; });
  });
  EXPECT_EQ(chain.Run(0), 3);
  EXPECT_EQ(order, "cdba");
}

TEST(ExitChain, ARoutineThatFailsEndsOnlyItselfAndTheCodeSaysSo) {
  ExitChain chain;
  std::string order;
  chain.Install([&] { order += 'a'; });
  chain.Install([&] {
    order += 'b';
    throw std::runtime_error("disk gone");
  });
  chain.Install([&] { order += 'c'; });
  EXPECT_EQ(chain.Run(0), kUnexpectedFault);
  EXPECT_EQ(order, "cba");
  chain.Install([&] { throw std::bad_alloc(); });
  // Installed last, this runs first and sets 4; the bad_alloc below it then replaces that with
  // kHeapOverflow.
  chain.Install([&] { Halt(4); });
  EXPECT_EQ(chain.Run(0), kHeapOverflow) << "the newest code wins";
}

TEST(ExitChain, HaltAndRunErrorEndThroughProgramEnd) {
  try {
    Halt(1);
    FAIL() << "Halt returned";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.code, 1);
  }
  std::vector<std::string> lines;
  try {
    RunError(103, [&](const std::string& s) { lines.push_back(s); });
    FAIL() << "RunError returned";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.code, 103);
  }
  EXPECT_EQ(lines, std::vector<std::string>{"Runtime error 103"});
}
