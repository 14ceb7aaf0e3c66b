// The bar: one visit of one caller on one node.
#include <exception>
#include <new>

#include "compose/FullKit.h"
#include "platform/ExitChain.h"
#include "term/Output.h"
#include "visit/Visit.h"

int main(int argc, char** argv) {
  kiv::compose::FullKit full(argc, argv);
  kiv::Kit& kit = full.kit();
  kiv::visit::Visit visit(kit);
  int code = 0;
  try {
    visit.Run();
  } catch (const kiv::platform::ProgramEnd& end) {
    code = end.code;
  } catch (const std::bad_alloc&) {
    code = 203;  // heap overflow: the run-time error's number is the exit code
    kit.output->LocalWriteLine("Runtime error 203");
  } catch (const std::exception&) {
    code = 216;  // anything else unexpected ends like a protection fault, records saved
    kit.output->LocalWriteLine("Runtime error 216");
  }
  return kit.pf.exits.Run(code);
}
