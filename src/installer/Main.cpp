#include "installer/Main.h"

#include <exception>
#include <new>
#include <string>

#include "installer/Installer.h"
#include "installer/InstallerKit.h"
#include "platform/DosFiles.h"
#include "platform/ExitChain.h"

namespace kiv::installer {

int Main() {
  InstallerKit kit;
  if (!kit.OnTerminal()) {
    kit.screen().Line("kivcfg needs the sysop at a terminal: its standard input and output are not one.");
    return 1;
  }
  std::string installDir = platform::ProgramDir();
  if (installDir.back() != '/') installDir += '/';
  int code = 0;
  try {
    Installer installer(kit.screen(), kit.shared(), kit.files(), installDir);
    installer.Run();
  } catch (const platform::ProgramEnd& end) {
    code = end.code;
  } catch (const std::bad_alloc&) {
    code = 203;  // heap overflow
    kit.screen().Line("Runtime error 203");
  } catch (const std::exception&) {
    code = 216;
    kit.screen().Line("Runtime error 216");
  }
  code = kit.exits().Run(code);
  kit.Present();
  return code;
}

}  // namespace kiv::installer
