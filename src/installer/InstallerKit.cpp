#include "installer/InstallerKit.h"

#include "platform/InputSignal.h"
#include "platform/Signals.h"
#include "platform/SysopConsole.h"

namespace kiv::installer {

// The real services, built before the kit that refers to them.
struct InstallerKit::Machine {
  Machine()
      : clock(&wake), files("."), video(screen), console(screen, keyboard, &wake),
        random(static_cast<uint32_t>(clock.Now().Hundredths())) {
    console.UseOwnTerminal();
    speaker.OnRing([this] { console.Bell(); });
  }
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

InstallerKit::InstallerKit()
    : machine_(std::make_unique<Machine>()), kit_(machine_->Get()), ansi_(kit_.pf.screen), output_(kit_),
      input_(kit_), editors_(kit_), shared_(kit_.pf, output_),
      screen_(output_, input_, editors_, kit_.pf.speaker, kit_.pf.clock, kit_.pf.random) {
  Wire();
  // The terminal hanging up ends the installer at its next key wait.
  platform::HangupWatch::Install(&machine_->wake);
}

InstallerKit::InstallerKit(platform::Platform pf)
    : kit_(pf), ansi_(kit_.pf.screen), output_(kit_), input_(kit_), editors_(kit_), shared_(kit_.pf, output_),
      screen_(output_, input_, editors_, kit_.pf.speaker, kit_.pf.clock, kit_.pf.random) {
  Wire();
}

InstallerKit::~InstallerKit() = default;

bool InstallerKit::OnTerminal() const { return !kit_.pf.console.Headless(); }

void InstallerKit::Wire() {
  kit_.ansi = &ansi_;
  kit_.output = &output_;
  kit_.input = &input_;
  kit_.editors = &editors_;
  kit_.files = &shared_;
  // Local only: colours straight onto the sysop's screen, nothing to a line.
  output_.LocalMode = true;
  output_.LocalAnsi = true;
  output_.ColourReady = true;
}

}  // namespace kiv::installer
