#pragma once
// The PC speaker: records every tone; a presenter may ring the terminal bell.
#include <functional>
#include <vector>

namespace kiv::platform {

struct Tone {
  int hertz = 0;
  int ms = 0;
};

class Speaker {
 public:
  void Sound(int hertz, int ms) {
    tones_.push_back({hertz, ms});
    if (ring_) ring_();
  }
  void Beep() { Sound(800, 100); }
  const std::vector<Tone>& Tones() const { return tones_; }
  void OnRing(std::function<void()> f) { ring_ = std::move(f); }

 private:
  std::vector<Tone> tones_;
  std::function<void()> ring_;
};

}  // namespace kiv::platform
