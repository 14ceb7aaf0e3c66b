#pragma once
// SIGHUP and SIGPIPE mean the caller is gone, SIGTERM that the system is
// stopping: all three become a lost carrier, seen by the next carrier test.
namespace kiv::platform {

class InputSignal;

class HangupWatch {
 public:
  // Installs the handlers; a notify on the signal wakes a waiting loop.
  static void Install(InputSignal* wake);
  static bool HangupSeen();
  static void ResetForTests();
  // Stops waking this signal (it is being destroyed).
  static void Forget(InputSignal* wake);
};

}  // namespace kiv::platform
