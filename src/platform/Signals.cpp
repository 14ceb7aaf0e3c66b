#include "platform/Signals.h"

#include <signal.h>

#include <atomic>
#include <cerrno>

#include "platform/InputSignal.h"

namespace kiv::platform {
namespace {

// A signal handler can reach nothing but statics: these flags and the
// signal to wake are the only file-level state in the platform, and all
// exist for the handler alone.
volatile sig_atomic_t gHangup = 0;
volatile sig_atomic_t gStop = 0;
std::atomic<InputSignal*> gWake{nullptr};

constexpr int kHangupSignals[] = {SIGHUP, SIGPIPE};
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2};

void Wake() {
  if (InputSignal* w = gWake.load()) w->Notify();
}

void OnHangup(int) {
  const int saved = errno;
  gHangup = 1;
  Wake();
  errno = saved;
}

void OnStop(int) {
  const int saved = errno;
  gStop = 1;
  Wake();
  errno = saved;
}

void Handle(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(sig, &sa, nullptr);
}

}  // namespace

void HangupWatch::Install(InputSignal* wake) {
  gWake.store(wake);
  for (int sig : kHangupSignals) Handle(sig, OnHangup);
  for (int sig : kStopSignals) Handle(sig, OnStop);
}

bool HangupWatch::HangupSeen() { return gHangup != 0; }

bool HangupWatch::StopSeen() { return gStop != 0; }

void HangupWatch::ResetForTests() {
  gHangup = 0;
  gStop = 0;
}

void HangupWatch::Forget(InputSignal* wake) {
  InputSignal* expected = wake;
  gWake.compare_exchange_strong(expected, nullptr);
}

}  // namespace kiv::platform
