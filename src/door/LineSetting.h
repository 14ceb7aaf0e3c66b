#pragma once
// The caller's line as the node names it (--line= or LINE): "" or "stdio",
// "fd:N", "telnet:fd:N" (a raw telnet socket) or "dev:PATH"; and the
// character set of the caller's terminal (--charset= or CHARSET).
#include <optional>
#include <string>

namespace kiv::door {

struct AttachTarget {
  enum Kind { Stdio, Descriptor, Device, Invalid } kind = Stdio;
  int fd = -1;
  std::string path;
  bool telnet = false;  // the descriptor speaks the telnet protocol
};

AttachTarget ParseAttach(const std::string& text);

enum class Charset { Cp437, Utf8, Auto };

// "cp437", "utf8" or "auto" in any case; nothing for anything else.
std::optional<Charset> ParseCharset(const std::string& text);

}  // namespace kiv::door
