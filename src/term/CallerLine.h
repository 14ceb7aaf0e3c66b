#pragma once
// The caller's end of the serial line as the terminal layer sees it. The
// serial layer's selection layer implements it; tests use a recording line.
#include <cstdint>
#include <string_view>

#include "term/Pictures.h"

namespace kiv::term {

// The caller's window in columns and rows; 0 where it is not known.
struct WindowSize {
  int cols = 0, rows = 0;
  bool Known() const { return cols > 0 && rows > 0; }
  bool operator==(const WindowSize&) const = default;
};

class CallerLine {
 public:
  virtual ~CallerLine() = default;
  virtual void Send(uint8_t byte) = 0;
  // The bytes of one write call. A line may gather them into batches that
  // it hands to the wire by itself before the program waits.
  virtual void SendText(std::string_view bytes) {
    for (char c : bytes) Send(static_cast<uint8_t>(c));
  }
  // A code the terminal would act on, to be seen as its picture instead
  // (term/Pictures.h): a code-page-437 line sends the printable stand-in.
  virtual void SendPicture(uint8_t c) {
    const char standIn = static_cast<char>(PictureStandIn(c));
    SendText(std::string_view(&standIn, 1));
  }
  // Hands what SendText gathered to the wire now, for a caller that waits
  // by other means than the platform's clock.
  virtual void Push() {}
  virtual bool DataWaiting() = 0;
  virtual uint8_t Receive() = 0;  // 0 when nothing is waiting
  virtual bool Carrier() = 0;
  // Throws away output not yet sent (an interrupted display stops at once).
  virtual void PurgeOutput() {}
  // The caller's window as the terminal last reported it (telnet's window
  // size, or the cursor report where the charset was probed).
  virtual WindowSize Window() { return {}; }
};

}  // namespace kiv::term
