#pragma once
// The caller's line for a terminal that speaks UTF-8 rather than code page
// 437: every byte sent goes out as the PC's glyph in UTF-8 (the face, the
// box lines and blocks), the terminal's own control codes as they are; every
// character typed comes in as its code-page byte, and one the code page lacks
// not at all. Until UseUtf8 the bytes pass untouched both ways.
#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/Utf8Reader.h"
#include "term/CallerLine.h"

namespace kiv::serial {

class CharsetLine final : public term::CallerLine {
 public:
  explicit CharsetLine(term::CallerLine& wire) : wire_(wire) {}

  void UseUtf8(bool on) { utf8_ = on; }
  bool Utf8() const { return utf8_; }
  // What the caller typed while the charset was being found out: read first,
  // and decoded like everything after it.
  void GiveBack(std::string_view typed);

  void Send(uint8_t byte) override;
  void SendText(std::string_view bytes) override;
  void SendPicture(uint8_t c) override;  // in UTF-8 the PC's glyph
  bool DataWaiting() override;
  uint8_t Receive() override;
  bool Carrier() override { return wire_.Carrier(); }
  void PurgeOutput() override { wire_.PurgeOutput(); }
  void Push() override { wire_.Push(); }
  // The line below's window (telnet's), else the one the charset probe
  // measured.
  term::WindowSize Window() override {
    const term::WindowSize below = wire_.Window();
    return below.Known() ? below : probed_;
  }
  void SetProbedWindow(term::WindowSize w) { probed_ = w; }

 private:
  void Pull();

  term::CallerLine& wire_;
  bool utf8_ = false;
  platform::Utf8Reader reader_;
  std::deque<uint8_t> typedAhead_;
  std::deque<uint8_t> ready_;  // decoded, not yet read
  term::WindowSize probed_;
};

}  // namespace kiv::serial
