#include "installer/Main.h"

#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "files/BarFolders.h"
#include "installer/Installer.h"
#include "installer/InstallerKit.h"
#include "platform/DosFiles.h"
#include "platform/ExitChain.h"

namespace kiv::installer {

namespace {
// The state folder the command line names, or "" for the usual one; false
// for a word kivcfg does not take.
bool ReadArgs(const std::vector<std::string>& args, std::string* barDir) {
  for (const std::string& a : args) {
    if (a.rfind("--bar-dir=", 0) != 0 || a.size() == 10) {
      std::cerr << "usage: kivcfg [--bar-dir=DIR]\n";
      return false;
    }
    *barDir = a.substr(10);
  }
  return true;
}
}  // namespace

int Main(const std::vector<std::string>& args) {
  std::string barDir;
  if (!ReadArgs(args, &barDir)) return 2;
  // The bar's command in the host's lists and the bar's files all name
  // this folder, so it must be known for certain.
  std::string installDir = platform::ProgramDir();
  if (installDir.empty() || installDir[0] != '/') {
    std::cerr << "kivcfg cannot tell which folder it was started from.\n";
    return 1;
  }
  if (installDir.back() != '/') installDir += '/';
  InstallerKit kit;
  const std::string stateDir = files::FindBarFolders(kit.Files(), installDir, barDir).state;
  if (!kit.OnTerminal()) {
    kit.Screen().Line("kivcfg needs the sysop at a terminal: its standard input and output are not one.");
    return 1;
  }
  int code = 0;
  try {
    Installer installer(kit.Screen(), kit.Shared(), kit.Files(), installDir, stateDir);
    installer.Run();
  } catch (const platform::ProgramEnd& end) {
    code = end.code;
  } catch (const std::bad_alloc&) {
    code = platform::kHeapOverflow;
    kit.Screen().Line("Runtime error 203");
  } catch (const std::exception&) {
    code = platform::kUnexpectedFault;
    kit.Screen().Line("Runtime error 216");
  }
  code = kit.Exits().Run(code);
  kit.Present();
  return code;
}

}  // namespace kiv::installer
