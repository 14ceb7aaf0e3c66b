#pragma once
// SIGHUP and SIGPIPE mean the caller is gone; SIGTERM, SIGINT, SIGQUIT,
// SIGUSR1 and SIGUSR2 that the BBS or the system is stopping the door. Both
// end the visit through its orderly end at the next carrier test; only a
// hang-up means nothing more can reach the caller.
namespace kiv::platform {

class InputSignal;

class HangupWatch {
 public:
  // Installs the handlers; a notify on the signal wakes a waiting loop.
  static void Install(InputSignal* wake);
  // The caller is gone (a hang-up signal).
  static bool HangupSeen();
  // The door is being stopped; the caller's line may still be up.
  static bool StopSeen();
  static void ResetForTests();
  // Stops waking this signal (it is being destroyed).
  static void Forget(InputSignal* wake);
};

}  // namespace kiv::platform
