#include "installer/InstallerKit.h"

#include "platform/InputSignal.h"
#include "platform/RealMachine.h"
#include "platform/Signals.h"
#include "platform/SysopConsole.h"

namespace kiv::installer {

// The real services, built before the kit that refers to them.
// The sysop's own terminal, its bell the installer's alarm.
struct InstallerKit::Machine : platform::RealMachine {
  Machine() {
    console.UseOwnTerminal();
    speaker.OnRing([this] { console.Bell(); });
  }
};

InstallerKit::InstallerKit() : InstallerKit(std::make_unique<Machine>(), nullptr) {
  // The terminal hanging up ends the installer at its next key wait.
  platform::HangupWatch::Install(&machine_->wake);
}

InstallerKit::InstallerKit(platform::Platform pf) : InstallerKit(nullptr, &pf) {}

// Every module gets its neighbours here; a constructor only keeps them. The
// hot keys are never set up and the status line never shown: the installer
// has neither.
InstallerKit::InstallerKit(std::unique_ptr<Machine> machine, const platform::Platform* pf)
    : machine_(std::move(machine)),
      pf_(machine_ ? machine_->Get() : *pf),
      ansi_(pf_.screen),
      output_(pf_, ansi_, input_),
      input_(pf_, output_, hotKeys_, status_),
      hotKeys_(pf_, output_, input_),
      status_(pf_, input_),
      editors_(pf_, output_, input_),
      shared_(pf_, output_),
      screen_(output_, input_, editors_, pf_.speaker, pf_.clock, pf_.random) {
  Wire();
}

InstallerKit::~InstallerKit() = default;

bool InstallerKit::OnTerminal() const { return !pf_.console.Headless(); }

void InstallerKit::Wire() {
  // Local only: colours straight onto the sysop's screen, nothing to a line.
  output_.SetLocalMode(true);
  output_.SetLocalAnsi(true);
  output_.SetColourReady(true);
}

}  // namespace kiv::installer
