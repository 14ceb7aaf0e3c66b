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

// The client's terminal type, once it has answered, refused, or had its
// time; keys typed meanwhile are kept in `typed`.
std::string AwaitTerminalType(TelnetLine& telnet, platform::Clock& clock, std::string& typed) {
  const int32_t start = clock.Now().Hundredths();
  for (;;) {
    while (telnet.DataWaiting()) typed.push_back(static_cast<char>(telnet.Receive()));
    if (!telnet.TerminalType().empty() || telnet.TypeRefused() || !telnet.Carrier()) break;
    const int32_t waited = MsSince(clock, start);
    if (waited >= kTerminalTypeWaitMs) break;
    clock.WaitForInput(std::min(kTerminalTypeWaitMs - waited, 50));
  }
  return telnet.TerminalType();
}

}  // namespace

LineStack::LineStack(term::CallerLine& base, TelnetFramer* framer, const door::NodeSettings& node,
                     platform::Clock& clock)
    : top_(&base) {
  if (door::ParseAttach(node.callerAttach).telnet) {
    telnet_ = framer ? std::make_unique<TelnetLine>(*top_, *framer) : std::make_unique<TelnetLine>(*top_);
    telnet_->Offer();
    top_ = telnet_.get();
  }
  if (node.callerCharset == door::Charset::Cp437) return;
  charset_ = std::make_unique<CharsetLine>(*top_);
  bool utf8 = node.callerCharset == door::Charset::Utf8;
  if (node.callerCharset == door::Charset::Auto) {
    std::string typed;
    utf8 = FindUtf8(clock, typed);
    charset_->GiveBack(typed);
  }
  charset_->UseUtf8(utf8);
  top_ = charset_.get();
}

// A telnet client that names a terminal type the door knows is taken at its
// word; any other terminal is asked, in what is left of the probe's wait.
bool LineStack::FindUtf8(platform::Clock& clock, std::string& typed) {
  const int32_t start = clock.Now().Hundredths();
  if (telnet_) {
    if (const std::optional<bool> known = TypeSpeaksUtf8(AwaitTerminalType(*telnet_, clock, typed))) return *known;
  }
  const int left = std::max(kCharsetAnswerMs - MsSince(clock, start), kCharsetAnswerMs - kTerminalTypeWaitMs);
  return TerminalSpeaksUtf8(*top_, clock, typed, left);
}

}  // namespace kiv::serial
