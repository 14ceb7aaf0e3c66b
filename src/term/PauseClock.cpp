#include "term/PauseClock.h"

#include <algorithm>

#include "platform/ConsoleHost.h"
#include "term/CallerLine.h"
#include "term/Input.h"
#include "term/Output.h"

namespace kiv::term {

void PauseClock::Sleep(int ms) {
  input_.CheckLine();
  if (CallerLine* line = output_.Line()) line->Push();  // the caller's screen first, as in the idle wait
  pf_.console.Present();
  for (int left = ms; left > 0; left -= kStepMs) {
    pf_.clock.Sleep(std::min(left, kStepMs));
    input_.CheckLine();
  }
}

void PauseClock::WaitForInput(int ms) {
  pf_.clock.WaitForInput(ms);
  input_.CheckLine();
}

}  // namespace kiv::term
