#pragma once
// The random source: Next(n) gives 0..n-1, all equally likely. The program
// uses one generator seeded from the time of day; tests hand a script of
// draws instead.
#include <cstdint>
#include <random>

namespace kiv::platform {

class Random {
 public:
  virtual ~Random() = default;
  // 0 for n <= 1.
  virtual int Next(int n) = 0;
};

class SeededRandom : public Random {
 public:
  explicit SeededRandom(uint32_t seed = 1) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }
  int Next(int n) override {
    if (n <= 1) return 0;
    return static_cast<int>(std::uniform_int_distribution<uint32_t>(0, static_cast<uint32_t>(n) - 1)(gen_));
  }

 private:
  std::mt19937 gen_;
};

}  // namespace kiv::platform
