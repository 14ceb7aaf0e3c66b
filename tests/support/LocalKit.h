#pragma once
// The terminal modules and shared file access on a platform of the test's,
// wired for local play: what a bar module that writes and reads files needs,
// without a whole kit.
#include "files/SharedFiles.h"
#include "platform/Platform.h"
#include "term/Terminal.h"

namespace kiv::test {

struct LocalKit {
  explicit LocalKit(const platform::Platform& p)
      : pf(p), term(pf), shared(pf, output) {}
  LocalKit(const LocalKit&) = delete;
  LocalKit& operator=(const LocalKit&) = delete;

  platform::Platform pf;
  term::Terminal term;
  term::Ansi& ansi = term.Ansi();
  term::Output& output = term.Output();
  term::Input& input = term.Input();
  term::HotKeys& hotKeys = term.HotKeys();
  term::StatusLine& status = term.Status();
  files::SharedFiles shared;
};

}  // namespace kiv::test
