// Processor time the built kivcfg uses while the sysop leaves it at its
// menu: it runs on a pseudo-terminal of its own and nothing is typed for
// 10 s. Nothing on the installer's screens changes with time, so its only
// work while idle is waking to look for a key.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <sys/ioctl.h>
#include <unistd.h>

#include "ProcessTime.h"
#include "e2e/KivProcess.h"

namespace {

using kiv::bench::CpuSeconds;

constexpr int kIdleSeconds = 10;

}  // namespace

int main() {
  char tmpl[] = "/tmp/kivcfgidle.XXXXXX";
  const std::string dir = ::mkdtemp(tmpl);
  auto cfg = kiv::test::KivProcess::OnPty(dir, {}, {"TERM=xterm-256color"}, "kivcfg");
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  ::ioctl(cfg.Master(), TIOCSWINSZ, &ws);
  if (!cfg.Started() || cfg.ReadCaller(20000, "master?").find("master?") == std::string::npos) {
    std::printf("installer idle: kivcfg did not show its menu\n%s", cfg.Errors().c_str());
    return 1;
  }
  const double before = CpuSeconds(cfg.Pid());
  cfg.ReadCaller(kIdleSeconds * 1000);
  const double used = CpuSeconds(cfg.Pid()) - before;
  cfg.SendCaller("q");
  cfg.Wait(10000);
  std::printf("installer idle at its menu on a pty: %.3f s of processor time in %d s = %.2f%% of one core (target < 1%%)\n",
              used, kIdleSeconds, 100.0 * used / kIdleSeconds);
  ::rmdir(dir.c_str());
  return 0;
}
