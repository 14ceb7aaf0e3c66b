#pragma once
// The one random generator: random(n) gives 0..n-1, all equally likely.
#include <cstdint>
#include <random>

namespace kiv::platform {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }
  // 0 for n <= 1.
  int Next(int n) {
    if (n <= 1) return 0;
    return static_cast<int>(std::uniform_int_distribution<uint32_t>(0, static_cast<uint32_t>(n) - 1)(gen_));
  }

 private:
  std::mt19937 gen_;
};

}  // namespace kiv::platform
