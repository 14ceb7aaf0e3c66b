#include "compose/FullKit.h"

#include "serial/LineStack.h"
#include "serial/SerialLayer.h"
#include "platform/InputSignal.h"
#include "platform/ExitChain.h"
#include "platform/RealMachine.h"
#include "platform/Signals.h"
#include "platform/SysopConsole.h"

namespace kiv::compose {

using door::NodeSettings;

struct FullKit::Machine : platform::RealMachine {};

bool SerialOpener::OpenCallerLine(const NodeSettings& node) {
  if (node.useFossil)
    serial_.SelectFossil();
  else
    serial_.SelectInternal();
  serial_.OpenCallerLine();
  if (!serial_.AttachError().empty()) output_.LocalWriteLine(serial_.AttachError());
  // The caller's terminal hears from the layers over the line at once.
  stack_ = std::make_unique<serial::LineStack>(serial_, serial_.Framer(), node, clock_);
  output_.SetLine(&stack_->Top());
  return serial_.OpenResult();
}

FullKit::FullKit(int argc, char** argv)
    : FullKit(std::make_unique<Machine>(), nullptr,
              std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc)) {
  platform::HangupWatch::Install(&machine_->wake);
  startup_.OnScreenKnown([this](const NodeSettings& node) { PlaceSysopScreen(node); });
  serial_.SetInputWake([w = &machine_->wake] { w->Notify(); });
}

FullKit::FullKit(platform::Platform pf, std::vector<std::string> args) : FullKit(nullptr, &pf, std::move(args)) {}

// Every module gets its neighbours here; a constructor only keeps them.
FullKit::FullKit(std::unique_ptr<Machine> machine, const platform::Platform* pf, std::vector<std::string> args)
    : machine_(std::move(machine)),
      pf_(machine_ ? machine_->Get() : *pf),
      term_(pf_),
      files_(pf_, term_.Output()),
      badWords_(files_),
      startup_(pf_, node_, term_.Ansi(), term_.Output(), term_.Input(), term_.HotKeys(), term_.Status(), opener_),
      editors_(pf_, term_.Output(), term_.Input()),
      nodeInfo_(pf_, node_, term_.Output()),
      hostData_(pf_, term_.Output(), files_),
      display_(term_.Output(), term_.Input(), files_),
      mail_(pf_, term_.Output(), term_.Input(), files_, hostData_),
      serial_(node_, term_.Input(), pf_.clock),
      opener_(term_.Output(), serial_, pf_.clock),
      kit_{pf_,         node_,     term_.Ansi(),  term_.Output(), term_.Input(), term_.HotKeys(),
           term_.Status(), display_, files_,       badWords_,      startup_,      editors_,
           nodeInfo_,   hostData_, mail_} {
  term_.HotKeys().SetNodeInfoHook([this] { nodeInfo_.ShowNodeInfo(); });
  nodeInfo_.SetDisplayName([this] { return term_.Status().DisplayName(); });
  term_.Status().SetFacts([this] { return door::StatusFactsOf(node_); });
  startup_.SetCommandLine(std::move(args));
  // First on the chain, so it runs after everything installed later.
  handBackSlot_ = pf_.exits.Install([this] { HandBackLine(); });
}

FullKit::~FullKit() { pf_.exits.Remove(handBackSlot_); }

// The last routine of every end, a halt before the orderly end included:
// what the caller was last told reaches him before the line is let go.
void FullKit::HandBackLine() {
  if (serial_.PortOpen()) serial_.CloseCallerLine();
}

void FullKit::PlaceSysopScreen(const NodeSettings& node) {
  platform::SysopConsole& console = machine_->console;
  if (node.localMode) {
    // Local play shows everything on the sysop's screen: run unseen, it
    // would only wait for keys nobody can know to press.
    if (!console.UseOwnTerminal()) {
      console.LogLine("Local play needs the sysop at a terminal; none could be used here.");
      platform::Halt(1);
    }
  } else if (!node.localTerminal.empty() && !console.UseDevice(node.localTerminal)) {
    console.LogLine("The sysop's console " + node.localTerminal + " is not a terminal; going on without it.");
  }
}

}  // namespace kiv::compose
