// The bar: one visit of one caller on one node.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "compose/FullKit.h"
#include "door/Options.h"
#include "host/ExitCodes.h"
#include "platform/ExitChain.h"
#include "term/Output.h"
#include "visit/Visit.h"

namespace {
// --help, --version and a mistaken long option are answered before anything
// is opened; -1 means go on with the visit. A mistaken option ends with 2,
// which the host game never causes: it starts the bar with a node number.
int AnswerOptions(int argc, char** argv) {
  const kiv::door::OptionCheck check = kiv::door::CheckOptions(std::vector<std::string>(argv + 1, argv + argc));
  switch (check.kind) {
    case kiv::door::OptionCheck::Help:
      std::fputs(kiv::door::UsageText().c_str(), stdout);
      return 0;
    case kiv::door::OptionCheck::Version:
      std::fputs("kiv " KIV_VERSION "\n", stdout);
      return 0;
    case kiv::door::OptionCheck::Error:
      std::fputs((check.message + "\n").c_str(), stderr);
      return 2;
    default:
      return -1;
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (int answered = AnswerOptions(argc, argv); answered >= 0) return answered;
  kiv::compose::FullKit full(argc, argv);
  kiv::Kit& kit = full.Kit();
  kiv::visit::Visit visit(kit);
  int code = 0;
  try {
    visit.Run();
  } catch (const kiv::platform::ProgramEnd& end) {
    code = end.code;
  } catch (const std::bad_alloc&) {
    code = kiv::platform::kHeapOverflow;
    kit.output.LocalWriteLine("Runtime error 203");
  } catch (const std::exception&) {
    code = kiv::platform::kUnexpectedFault;  // ends like a protection fault, records saved
    kit.output.LocalWriteLine("Runtime error 216");
  }
  // The screens and ERROR.LOG have the run-time error's number; the host
  // game gets its own codes.
  return kiv::host::HostExitCode(kit.pf.exits.Run(code));
}
