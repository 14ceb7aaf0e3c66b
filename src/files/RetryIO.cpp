/*
 * Paces and times a retry loop that the caller writes around its own file operation, and ends the
 * program with a report when time runs out. The caller first passes a timeout of 0 to start the
 * clock, then the error of each try until the answer is true. The start time lives in the object,
 * so one SharedFiles can time only one such loop at once.
 */
#include "files/SharedFiles.h"

#include "files/Files.h"
#include "platform/ExitChain.h"
#include "util/ErrorText.h"
#include "util/Text.h"
#include "util/Timing.h"

namespace kiv::files {

namespace {
// Pause between tries, so that the caller's loop does not spin.
constexpr int kRetryPauseMs = 500;
}  // namespace

bool SharedFiles::RetryIO(int32_t timeout, int32_t error, std::string_view name) {
  platform::Clock& clock = pf_.clock;
  if (timeout == 0) {
    retryStart_ = util::HundredthsNow(clock);
    return false;
  }
  if (error == 0) return true;
  // The timeout counts hundredths of a second: 1000 allows ten seconds.
  if (util::HundredthsSince(retryStart_, util::HundredthsNow(clock)) > timeout)
    ReportAndHalt(error, name);
  clock.Sleep(kRetryPauseMs);
  return false;
}

void SharedFiles::ReportAndHalt(int32_t error, std::string_view name) {
  std::string report = "  `bERROR`8 `%" + util::Decimal(error) + " `9with file `!" +
                       std::string(name) + " `9" + util::ErrorText(error);
  reporter_.ShowError(report);
  std::string stamp = util::TimeStamp(pf_.clock);
  AppendLine(*this, util::StripCodes(stamp) + " " + util::StripCodes(report), "ERROR.LOG");
  platform::Halt(0);
}

void ScreenReporter::ShowError(std::string_view coded) {
  // Finishes a partly written line first, so the report starts at the left edge.
  if (screen_.CursorCol() != 1) screen_.WriteLine("");
  screen_.WriteLine(util::StripCodes(coded));
}

}  // namespace kiv::files
