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
// has neither, and no line.
InstallerKit::InstallerKit(std::unique_ptr<Machine> machine, const platform::Platform* pf)
    : machine_(std::move(machine)),
      pf_(machine_ ? machine_->Get() : *pf),
      term_(pf_),
      editors_(pf_, term_.Output(), term_.Input()),
      shared_(pf_, term_.Output()),
      screen_(term_.Output(), term_.Input(), editors_, pf_.speaker, pf_.clock, pf_.random) {
  term_.LocalOnly();
}

InstallerKit::~InstallerKit() = default;

bool InstallerKit::OnTerminal() const { return !pf_.console.Headless(); }

}  // namespace kiv::installer
