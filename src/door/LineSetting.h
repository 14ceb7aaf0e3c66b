#pragma once
// The caller's line as the node names it (--line= or LINE): "" or "stdio",
// "fd:N" or "dev:PATH".
#include <string>

namespace kiv::door {

struct AttachTarget {
  enum Kind { Stdio, Descriptor, Device, Invalid } kind = Stdio;
  int fd = -1;
  std::string path;
};

AttachTarget ParseAttach(const std::string& text);

}  // namespace kiv::door
