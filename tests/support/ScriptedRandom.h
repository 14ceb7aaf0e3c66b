#pragma once
// Draws for tests. Free draws (a fixed seed) until a script is given; from
// then on every draw must be the script's next one, asked with the same n,
// and a draw the script does not hold fails the test at once.
#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/Random.h"

namespace kiv::test {

struct Draw {
  int n;      // the range asked for: Random(n)
  int value;  // what it gives, 0..n-1
};

class ScriptedRandom final : public platform::Random {
 public:
  explicit ScriptedRandom(uint32_t seed = 12345) : free_(seed) {}

  // The draws the code is to make next, in order; appends to what is left.
  void Script(const std::vector<Draw>& draws) {
    scripted_ = true;
    for (const Draw& d : draws) {
      if (d.n > 1 && (d.value < 0 || d.value >= d.n)) {
        ADD_FAILURE() << "scripted draw " << d.value << " of Random(" << d.n << ") is out of range";
      }
      left_.push_back(d);
    }
  }
  // Back to free draws (the floor build of a second visit, say).
  void Release() {
    scripted_ = false;
    left_.clear();
  }
  bool Done() const { return left_.empty(); }
  size_t Left() const { return left_.size(); }
  void Seed(uint32_t seed) { free_.Seed(seed); }

  int Next(int n) override {
    if (!scripted_) return free_.Next(n);
    if (left_.empty()) Fail("a draw of Random(" + std::to_string(n) + ") the script does not hold");
    Draw d = left_.front();
    left_.pop_front();
    if (d.n != n) {
      Fail("Random(" + std::to_string(n) + ") drawn where the script holds Random(" + std::to_string(d.n) +
           ")");
    }
    return d.value;
  }

 private:
  [[noreturn]] static void Fail(const std::string& what) {
    ADD_FAILURE() << what;
    throw std::logic_error(what);  // stops the code under test where it went astray
  }

  platform::SeededRandom free_;
  bool scripted_ = false;
  std::deque<Draw> left_;
};

}  // namespace kiv::test
