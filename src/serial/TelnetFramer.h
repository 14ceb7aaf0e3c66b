#pragma once
// The telnet commands taken out of the caller's bytes on the I/O thread, as
// they come off the socket and before any ring can fill: the rings above
// hold the caller's data alone, so a full one drops whole keys and never a
// part of a command (a burst of IAC DO 24 cut short would leave a lone 24,
// Ctrl-X). The telnet layer reads the commands from here, in order.
#include <cstddef>
#include <deque>
#include <mutex>

#include "platform/IoThread.h"
#include "serial/TelnetDecoder.h"

namespace kiv::serial {

class TelnetFramer final : public platform::WireReader {
 public:
  // Commands kept unread at most; past it a flood's newest are dropped whole.
  static constexpr size_t kMaxCommands = 1024;

  // The I/O thread: the bytes just read; the data among them joins `data`.
  void Take(const uint8_t* bytes, size_t count, std::deque<uint8_t>& data) override;
  // The main program: the oldest command not yet read.
  bool PopCommand(TelnetUnit& unit);

 private:
  TelnetDecoder decoder_;  // the I/O thread's alone
  std::mutex mutex_;
  std::deque<TelnetUnit> commands_;
};

}  // namespace kiv::serial
