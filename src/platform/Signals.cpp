#include "platform/Signals.h"

#include <signal.h>

#include <atomic>
#include <cerrno>

#include "platform/InputSignal.h"

namespace kiv::platform {
namespace {

// A signal handler can reach nothing but statics: this flag and the signal
// to wake are the only file-level state in the platform, and both exist
// for the handler alone.
volatile sig_atomic_t gHangup = 0;
std::atomic<InputSignal*> gWake{nullptr};

void OnHangup(int) {
  const int saved = errno;
  gHangup = 1;
  if (InputSignal* w = gWake.load()) w->Notify();
  errno = saved;
}

}  // namespace

void HangupWatch::Install(InputSignal* wake) {
  gWake.store(wake);
  struct sigaction sa {};
  sa.sa_handler = OnHangup;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGHUP, SIGPIPE, SIGTERM}) ::sigaction(sig, &sa, nullptr);
}

bool HangupWatch::HangupSeen() { return gHangup != 0; }

void HangupWatch::ResetForTests() { gHangup = 0; }

void HangupWatch::Forget(InputSignal* wake) {
  InputSignal* expected = wake;
  gWake.compare_exchange_strong(expected, nullptr);
}

}  // namespace kiv::platform
