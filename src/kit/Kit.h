#pragma once
// The kit as the bar sees it: the platform services and every kit module of
// one program, by reference. The composition root builds the modules, each
// with the neighbours it needs, and hands this bundle to the visit; no kit
// module reaches another through it.
#include "platform/Platform.h"

namespace kiv {
namespace term {
class Ansi;
class HotKeys;
class Input;
class Output;
class StatusLine;
class TextDisplay;
}  // namespace term
namespace files {
class SharedFiles;
}
namespace door {
struct NodeSettings;
class BadWords;
class Editors;
class NodeInfo;
class Startup;
}  // namespace door
namespace host {
class HostData;
class Mail;
}  // namespace host

struct Kit {
  platform::Platform pf;
  door::NodeSettings& node;
  term::Ansi& ansi;
  term::Output& output;  // the caller's line, once open, is the output's
  term::Input& input;
  term::HotKeys& hotKeys;
  term::StatusLine& status;
  term::TextDisplay& display;
  files::SharedFiles& files;
  door::BadWords& badWords;
  door::Startup& startup;
  door::Editors& editors;
  door::NodeInfo& nodeInfo;
  host::HostData& hostData;
  host::Mail& mail;
};

}  // namespace kiv
