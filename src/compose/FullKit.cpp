#include "compose/FullKit.h"

#include "door/serial/LineStack.h"
#include "door/serial/SerialLayer.h"
#include "platform/InputSignal.h"
#include "platform/Signals.h"
#include "platform/SysopConsole.h"

namespace kiv::compose {

using door::NodeSettings;
using door::PortEntry;

// The real services, built before the kit that refers to them.
struct FullKit::Machine {
  Machine()
      : clock(&wake), files("."), video(screen), console(screen, keyboard, &wake),
        random(static_cast<uint32_t>(clock.Now().Hundredths())) {}
  platform::Platform Get() {
    return platform::Platform{screen, keyboard, clock, files, exits, random, speaker, video, console};
  }
  platform::InputSignal wake;
  platform::SystemClock clock;
  platform::LinuxDosFiles files;
  platform::TextScreen screen;
  platform::Keyboard keyboard;
  platform::ExitChain exits;
  platform::Speaker speaker;
  platform::VideoBios video;
  platform::SysopConsole console;
  platform::SeededRandom random;  // seeded once from the time of day
};

// The start-up's way to the serial layer.
class FullKit::SerialOpener final : public door::LineOpener {
 public:
  SerialOpener(Kit& kit, serial::SerialLayer& serial) : kit_(kit), serial_(serial) {}
  void SetPortTable(const std::array<PortEntry, 4>& table) override { serial_.SetPortTable(table); }
  bool OpenCallerLine(const NodeSettings& node) override {
    if (node.UseFossil)
      serial_.SelectFossil();
    else
      serial_.SelectInternal();
    serial_.OpenCallerLine();
    if (!serial_.AttachError().empty()) kit_.output->LocalWriteLine(serial_.AttachError());
    stack_ = std::make_unique<serial::LineStack>(serial_, node, kit_.pf.clock);
    kit_.line = &stack_->Top();
    return serial_.OpenResult();
  }
  void CloseCallerLine() override { serial_.CloseCallerLine(); }

 private:
  Kit& kit_;
  serial::SerialLayer& serial_;
  std::unique_ptr<serial::LineStack> stack_;
};

FullKit::FullKit(int argc, char** argv)
    : machine_(std::make_unique<Machine>()), kit_(machine_->Get()), ansi_(kit_.pf.screen),
      output_(kit_), input_(kit_), hotKeys_(kit_), status_(kit_),
      files_(kit_.pf, output_), badWords_(files_), startup_(kit_), editors_(kit_), nodeInfo_(kit_),
      hostData_(kit_), display_(kit_, files_) {
  Wire(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  platform::HangupWatch::Install(&machine_->wake);
  startup_.OnScreenKnown([this](const NodeSettings& node) { PlaceSysopScreen(node); });
  serial_->SetInputWake([w = &machine_->wake] { w->Notify(); });
}

FullKit::FullKit(platform::Platform pf, std::vector<std::string> args)
    : kit_(pf), ansi_(kit_.pf.screen), output_(kit_), input_(kit_), hotKeys_(kit_),
      status_(kit_), files_(kit_.pf, output_), badWords_(files_), startup_(kit_),
      editors_(kit_), nodeInfo_(kit_), hostData_(kit_), display_(kit_, files_) {
  Wire(std::move(args));
}

FullKit::~FullKit() { kit_.pf.exits.Remove(handBackSlot_); }

// The last routine of every end, a halt before the orderly end included:
// what the caller was last told reaches him before the line is let go.
void FullKit::HandBackLine() {
  if (serial_ && serial_->PortOpen()) serial_->CloseCallerLine();
}

void FullKit::Wire(std::vector<std::string> args) {
  kit_.node = &node_;
  kit_.ansi = &ansi_;
  kit_.output = &output_;
  kit_.input = &input_;
  kit_.hotKeys = &hotKeys_;
  kit_.status = &status_;
  kit_.badWords = &badWords_;
  kit_.files = &files_;
  kit_.startup = &startup_;
  kit_.editors = &editors_;
  kit_.nodeInfo = &nodeInfo_;
  kit_.hostData = &hostData_;
  kit_.display = &display_;
  // The mail reader hooks itself into the output's MORE prompt.
  mail_ = std::make_unique<host::Mail>(kit_);
  kit_.mail = mail_.get();
  hotKeys_.SetNodeInfoHook([this] { nodeInfo_.ShowNodeInfo(); });
  nodeInfo_.SetDisplayName([this] { return status_.DisplayName(); });
  status_.SetFacts([this] { return door::StatusFactsOf(node_); });
  serial_ = std::make_unique<serial::SerialLayer>(kit_);
  kit_.serial = serial_.get();
  opener_ = std::make_unique<SerialOpener>(kit_, *serial_);
  startup_.SetCommandLine(std::move(args));
  startup_.SetLineOpener(opener_.get());
  // First on the chain, so it runs after everything installed later.
  handBackSlot_ = kit_.pf.exits.Install([this] { HandBackLine(); });
}

void FullKit::PlaceSysopScreen(const NodeSettings& node) {
  platform::SysopConsole& console = machine_->console;
  if (node.LocalMode) {
    console.UseOwnTerminal();
  } else if (!node.localTerminal.empty() && !console.UseDevice(node.localTerminal)) {
    console.LogLine("The sysop's console " + node.localTerminal + " is not a terminal; going on without it.");
  }
}

}  // namespace kiv::compose
