/*
 * Times a caller's retry loop around one file step and ends the program when the step keeps
 * failing. A call with timeout 0 starts the clock; later calls pass each try's result until one
 * returns true. There is a single start time, so two such loops must not be nested.
 */
#include "host/SharedFiles.h"

#include "platform/ExitChain.h"
#include "term/Kit.h"
#include "term/Output.h"
#include "util/ErrorText.h"
#include "util/Files.h"
#include "util/Text.h"
#include "util/Timing.h"

namespace kiv::host {

namespace {
// Pause between tries, so that the caller's loop does not spin.
constexpr int kRetryPauseMs = 500;
}  // namespace

bool SharedFiles::RetryIO(int32_t timeout, int32_t error, std::string_view name) {
  platform::Clock& clock = kit_.pf.clock;
  if (timeout == 0) {
    retryStart_ = util::HundredthsNow(clock);
    return false;
  }
  if (error == 0) return true;
  // The limit is in hundredths of a second: with 300, a failure at 2.5 s sleeps and returns false,
  // one at 3.5 s halts.
  if (util::HundredthsSince(retryStart_, util::HundredthsNow(clock)) > timeout)
    ReportAndHalt(error, name);
  clock.Sleep(kRetryPauseMs);
  return false;
}

void SharedFiles::ReportAndHalt(int32_t error, std::string_view name) {
  std::string report = "  `bERROR`8 `%" + util::Decimal(error) + " `9with file `!" +
                       std::string(name) + " `9" + util::ErrorText(error);
  if (kit_.output) {
    if (kit_.pf.screen.CursorCol() != 1) kit_.output->WriteRawLine("");
    kit_.output->WriteCodedLine(report);
  } else {
    if (kit_.pf.screen.CursorCol() != 1) kit_.pf.screen.WriteLine("");
    kit_.pf.screen.WriteLine(util::StripCodes(report));
  }
  std::string stamp = util::TimeStamp(kit_.pf.clock);
  // Logged before the halt, which does not return.
  util::AppendLine(kit_, util::StripCodes(stamp) + " " + util::StripCodes(report), "ERROR.LOG");
  platform::Halt(0);
}

}  // namespace kiv::host
