// Processor time the built kiv uses while a connected caller sits idle at a
// prompt that waits in the kit's key reader (the help text's MORE): the
// caller is on a pseudo-terminal and sends nothing for 30 s. (Standing still
// on the floor is measured by bench_bar.)
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "HostSim.h"
#include "ProcessTime.h"
#include "e2e/KivProcess.h"

namespace {

using kiv::bench::CpuSeconds;

constexpr int kIdleSeconds = 30;

std::string MakeNodeFolder() {
  char tmpl[] = "/tmp/kividle.XXXXXX";
  std::string dir = ::mkdtemp(tmpl);
  kiv::hostsim::MakeWorld(dir);
  std::ofstream(dir + "/NODE1.DAT", std::ios::binary) << "BBSTYPE LOCAL\r\n";
  std::ofstream(dir + "/INFO.1", std::ios::binary) << kiv::test::HandOffText(1, 1, 38400, 60, 3);
  return dir;
}

}  // namespace

int main() {
  const std::string dir = MakeNodeFolder();
  auto kiv = kiv::test::KivProcess::OnPty(dir, {"1"});
  if (!kiv.Started() || kiv.ReadCaller(20000, "\x01").find('\x01') == std::string::npos) {
    std::printf("idle: kiv did not show the bar\n%s", kiv.Errors().c_str());
    return 1;
  }
  kiv.SendCaller("h");  // the help text, then its MORE prompt waits for a key
  if (kiv.ReadCaller(20000, "MORE").find("MORE") == std::string::npos) {
    std::printf("idle: no help text\n%s", kiv.Errors().c_str());
    return 1;
  }
  const double before = CpuSeconds(kiv.Pid());
  kiv.ReadCaller(kIdleSeconds * 1000);  // nothing arrives; the door waits
  const double used = CpuSeconds(kiv.Pid()) - before;
  kiv.SendCaller("x");
  kiv.ReadCaller(2000, "\x01");
  kiv.SendCaller("q");
  kiv.Wait(10000);
  std::printf("idle caller at a key prompt on a pty: %.3f s of processor time in %d s = %.2f%% of one core (target < 1%%)\n",
              used, kIdleSeconds, 100.0 * used / kIdleSeconds);
  std::filesystem::remove_all(dir);
  return 0;
}
