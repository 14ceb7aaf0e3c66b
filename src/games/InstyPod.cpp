// The two ends a fight can bring: Tovik throwing the player out, and the
// Insty Pod for the one who lost.
#include "bar/Dialogue.h"
#include "bar/GameScreen.h"
#include "bar/Ledger.h"
#include "games/Fight.h"
#include "host/ExitCodes.h"
#include "platform/ExitChain.h"

namespace kiv::games {

namespace {
constexpr int kLinePause = 150;  // hundredths
constexpr int kRed = 4;

constexpr const char* kPodLines[] = {
    "`9You are tied, gagged, and stuffed into an Insty Pod!",
    "`9It will be at least a whole day before you can get",
    "`9free and back to your ship!",
    "`9You hope no one beats you to it...",
};
}  // namespace

void OwnerThrowsYouOut(bar::Dialogue& talk) {
  talk.Say("`9Suddenly, you hear a voice|`9in the bar...|`9It's Tovik!|`!WHAT THE HECK DID YOU DO IN MY BAR?|"
            "`!GET OUT OF HERE!  NOW!|`%");
  talk.Say("`9You make a quick dash|`9out the side exit!|`%");
}

void InstyPod(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen) {
  // The mark goes into the record first: a caller who hangs up while the
  // pod is shown is in the pod all the same.
  books.Caller().inPod = 1;
  try {
    screen.SetBackground(kRed);
    screen.ClearScreen();
    for (const char* line : kPodLines) {
      screen.SetBackground(kRed);  // the writer goes back to black after each line
      talk.ShowUpper(line);
      screen.Pause(kLinePause);
    }
  } catch (const platform::ProgramEnd&) {
    // The line went while the pod was shown: the end below keeps the 3.
  }
  platform::Halt(host::kExitInstyPod);  // the orderly end runs on the way out
}

}  // namespace kiv::games
