#pragma once
// The kit: the platform services and the kit's modules of one program. Each
// module keeps its own state and reaches its neighbours through the Kit; an
// assembly (the full kit of the bar, the installer's smaller one, or a test's)
// owns the modules and fills in the pointers it has.
#include "platform/Platform.h"

namespace kiv {
namespace term {
class CallerLine;
class Output;
class Ansi;
class Input;
class HotKeys;
class StatusLine;
class TextDisplay;
}  // namespace term
namespace files {
class SharedFiles;
}
namespace door {
class BadWords;
struct NodeSettings;
class Startup;
class Editors;
class NodeInfo;
}  // namespace door
namespace serial {
class SerialLayer;
}
namespace host {
class HostData;
class Mail;
}  // namespace host

struct Kit {
  explicit Kit(platform::Platform p) : pf(p) {}
  platform::Platform pf;

  term::CallerLine* line = nullptr;  // none in local mode or before start-up
  term::Output* output = nullptr;
  term::Ansi* ansi = nullptr;
  term::Input* input = nullptr;
  term::HotKeys* hotKeys = nullptr;
  term::StatusLine* status = nullptr;
  term::TextDisplay* display = nullptr;
  door::BadWords* badWords = nullptr;
  door::NodeSettings* node = nullptr;
  door::Startup* startup = nullptr;
  door::Editors* editors = nullptr;
  door::NodeInfo* nodeInfo = nullptr;
  serial::SerialLayer* serial = nullptr;
  files::SharedFiles* files = nullptr;
  host::HostData* hostData = nullptr;
  host::Mail* mail = nullptr;
};

}  // namespace kiv
