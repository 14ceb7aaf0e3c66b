#include "door/LineSetting.h"

#include <charconv>

namespace kiv::door {

AttachTarget ParseAttach(const std::string& text) {
  AttachTarget target;
  if (text.empty() || text == "stdio") return target;
  if (text.rfind("fd:", 0) == 0) {
    const char* first = text.data() + 3;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, target.fd);
    target.kind = ec == std::errc() && end == last && first != last && target.fd >= 0 ? AttachTarget::Descriptor
                                                                                   : AttachTarget::Invalid;
    return target;
  }
  if (text.rfind("dev:", 0) == 0 && text.size() > 4) {
    target.kind = AttachTarget::Device;
    target.path = text.substr(4);
    return target;
  }
  target.kind = AttachTarget::Invalid;
  return target;
}

}  // namespace kiv::door
