#include "serial/LineStack.h"

#include <algorithm>
#include <optional>
#include <string>

#include "door/LineSetting.h"
#include "serial/CharsetProbe.h"
#include "serial/TerminalTypes.h"

namespace kiv::serial {

namespace {

int32_t MsSince(platform::Clock& clock, int32_t start) {
  int32_t waited = (clock.Now().Hundredths() - start) * 10;
  return waited < 0 ? waited + 24 * 3600 * 1000 : waited;  // midnight passed
}

// What the client tells of itself (its terminal type and window), once it
// has answered or refused both, or had its time; keys typed meanwhile are
// kept in `typed`.
void AwaitClient(TelnetLine& telnet, platform::Clock& clock, std::string& typed) {
  const int32_t start = clock.Now().Hundredths();
  for (;;) {
    while (telnet.DataWaiting()) typed.push_back(static_cast<char>(telnet.Receive()));
    const bool type = !telnet.TerminalType().empty() || telnet.TypeRefused();
    const bool window = telnet.Window().Known() || telnet.WindowRefused();
    if ((type && window) || !telnet.Carrier()) break;
    const int32_t waited = MsSince(clock, start);
    if (waited >= kTerminalTypeWaitMs) break;
    clock.WaitForInput(std::min(kTerminalTypeWaitMs - waited, 50));
  }
}

}  // namespace

LineStack::LineStack(term::CallerLine& base, TelnetFramer* framer, const door::NodeSettings& node,
                     platform::Clock& clock)
    : top_(&base) {
  const int32_t start = clock.Now().Hundredths();
  std::string typed;
  if (door::ParseAttach(node.callerAttach).telnet) {
    telnet_ = framer ? std::make_unique<TelnetLine>(*top_, *framer) : std::make_unique<TelnetLine>(*top_);
    telnet_->Offer();
    AwaitClient(*telnet_, clock, typed);
    top_ = telnet_.get();
  }
  charset_ = std::make_unique<CharsetLine>(*top_);
  bool utf8 = node.callerCharset == door::Charset::Utf8;
  if (node.callerCharset == door::Charset::Auto) utf8 = FindUtf8(clock, start, typed);
  charset_->GiveBack(typed);
  charset_->UseUtf8(utf8);
  top_ = charset_.get();
}

// A telnet client that names a terminal type the door knows is taken at its
// word; any other terminal is asked, in what is left of the probe's wait.
bool LineStack::FindUtf8(platform::Clock& clock, int32_t start, std::string& typed) {
  if (telnet_) {
    if (const std::optional<bool> known = TypeSpeaksUtf8(telnet_->TerminalType())) return *known;
  }
  const int left = std::max(kCharsetAnswerMs - MsSince(clock, start), kCharsetAnswerMs - kTerminalTypeWaitMs);
  term::WindowSize window;
  const bool utf8 = TerminalSpeaksUtf8(*top_, clock, typed, window, left);
  charset_->SetProbedWindow(window);
  return utf8;
}

}  // namespace kiv::serial
