#pragma once
// The PC speaker: records every tone. A terminal has no tones, only a bell:
// a presenter may ring it once whenever the speaker starts sounding after
// silence, so a run of tones is one bell rather than dozens.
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
    if (!sounding_ && ring_) ring_();
    sounding_ = true;
  }
  void NoSound() { sounding_ = false; }
  void Beep() {
    Sound(800, 100);
    NoSound();
  }
  bool Sounding() const { return sounding_; }
  const std::vector<Tone>& Tones() const { return tones_; }
  void OnRing(std::function<void()> f) { ring_ = std::move(f); }

 private:
  std::vector<Tone> tones_;
  std::function<void()> ring_;
  bool sounding_ = false;
};

}  // namespace kiv::platform
