// The bar: one visit of one caller on one node.
#include <new>

#include "door/full/FullKit.h"
#include "platform/ExitChain.h"
#include "term/Input.h"
#include "term/Output.h"
#include "term/StatusLine.h"

namespace {

// Until the bar's floor opens, the door greets the caller and lets them go.
void Visit(kiv::Kit& kit) {
  kit.status->SetDisplayName("The Kiv");
  kit.output->ClearScreen();
  kit.output->WriteCodedLine("`%  Welcome to `!The Kiv`%, a bar at the edge of known space.");
  kit.output->WriteCodedLine("`9  The doors are still being fitted.  `0Press any key to go back.");
  kit.input->ReadChar();
  kit.output->WriteCodedLine("");
}

}  // namespace

int main(int argc, char** argv) {
  kiv::door::FullKit full(argc, argv);
  kiv::Kit& kit = full.kit();
  int code = 0;
  try {
    full.KitStartup();
    Visit(kit);
  } catch (const kiv::platform::ProgramEnd& end) {
    code = end.code;
  } catch (const std::bad_alloc&) {
    kit.output->LocalWriteLine("Runtime error 203");  // heap overflow
    code = 203;
  }
  return kit.pf.exits.Run(code);
}
