#include "serial/LineStack.h"

#include <string>

#include "door/LineSetting.h"
#include "serial/CharsetProbe.h"

namespace kiv::serial {

LineStack::LineStack(term::CallerLine& base, const door::NodeSettings& node, platform::Clock& clock)
    : top_(&base) {
  if (door::ParseAttach(node.callerAttach).telnet) {
    telnet_ = std::make_unique<TelnetLine>(*top_);
    telnet_->Offer();
    top_ = telnet_.get();
  }
  if (node.callerCharset == door::Charset::Cp437) return;
  charset_ = std::make_unique<CharsetLine>(*top_);
  bool utf8 = node.callerCharset == door::Charset::Utf8;
  if (node.callerCharset == door::Charset::Auto) {
    std::string typed;
    utf8 = TerminalSpeaksUtf8(*top_, clock, typed);
    charset_->GiveBack(typed);
  }
  charset_->UseUtf8(utf8);
  top_ = charset_.get();
}

}  // namespace kiv::serial
