/*
 * Turns the text of a line or charset setting into a value the rest of the door can act on.
 * ParseAttach tries the forms in turn and hands both descriptor forms to ParseDescriptor; text
 * that fits none comes back as Invalid.
 */
#include "door/LineSetting.h"

#include <charconv>

#include "util/Text.h"

namespace kiv::door {

namespace {

constexpr const char* kTelnet = "telnet:";

AttachTarget ParseDescriptor(const std::string& text) {
  AttachTarget target;
  const char* first = text.data() + 3;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, target.fd);
  // The whole rest must be one number: "fd:7" gives 7, while "fd:", "fd:7x" and "fd:-1" are
  // Invalid.
  target.kind = ec == std::errc() && end == last && first != last && target.fd >= 0 ? AttachTarget::Descriptor
                                                                                 : AttachTarget::Invalid;
  return target;
}

}  // namespace

AttachTarget ParseAttach(const std::string& text) {
  AttachTarget target;
  if (text.empty() || text == "stdio") return target;
  if (text.rfind("fd:", 0) == 0) return ParseDescriptor(text);
  if (text.rfind(kTelnet, 0) == 0) {
    const std::string rest = text.substr(std::char_traits<char>::length(kTelnet));
    // The prefix goes only with a descriptor: "telnet:fd:5" gives fd 5, "telnet:dev:x" is Invalid.
    if (rest.rfind("fd:", 0) == 0) target = ParseDescriptor(rest);
    else target.kind = AttachTarget::Invalid;
    target.telnet = target.kind == AttachTarget::Descriptor;
    return target;
  }
  // A bare "dev:" has no path and falls through to Invalid.
  if (text.rfind("dev:", 0) == 0 && text.size() > 4) {
    target.kind = AttachTarget::Device;
    target.path = text.substr(4);
    return target;
  }
  target.kind = AttachTarget::Invalid;
  return target;
}

std::optional<Charset> ParseCharset(const std::string& text) {
  const std::string upper = util::UpperCase(text);
  if (upper == "CP437") return Charset::Cp437;
  if (upper == "UTF8") return Charset::Utf8;
  if (upper == "AUTO") return Charset::Auto;
  return std::nullopt;
}

}  // namespace kiv::door
