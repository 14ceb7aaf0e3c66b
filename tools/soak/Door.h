#pragma once
// One run of the built kiv as the host game starts it, with the caller on a
// socket pair: the soak trials read what the caller is sent, type at it,
// hang up, signal it and wait for its exit code.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

namespace kiv::soak {

using Clock = std::chrono::steady_clock;

class Door {
 public:
  // Starts program (kiv) for node in world; the socket buffers are kept
  // small so that a flood is really taken in by the door, not by the kernel.
  Door(const std::string& program, const std::string& world, int node);
  ~Door();  // kills what is still running
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;

  bool Started() const { return pid_ > 0; }
  // Reads what arrives for up to ms, or until `until` has been received in
  // what arrived during the call (it may begin in what came before).
  bool ReadUntil(const std::string& until, int ms);
  // Sends while reading, so neither side blocks; false when the door is gone.
  bool Send(const std::string& bytes, int ms = 10000);
  // Reads whatever arrives for ms.
  void Drain(int ms);
  // Reads what arrives for ms, and returns how long until the first byte
  // (nothing when none came).
  std::optional<int> FirstByteWithin(int ms);
  void HangUp();
  void Signal(int sig);
  // The exit code (128 + signal when killed), or nothing within ms.
  std::optional<int> Wait(int ms);
  const std::string& Received() const { return received_; }
  size_t ReceivedCount() const { return count_; }

 private:
  void Take(int pollMs);

  pid_t pid_ = -1;
  int fd_ = -1;
  std::string received_;  // the last bytes only
  size_t count_ = 0;
  std::optional<int> exit_;
};

}  // namespace kiv::soak
