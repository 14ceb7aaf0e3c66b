#pragma once
// The terminal modules and shared file access on a platform of the test's,
// wired for local play: what a bar module that writes and reads files needs,
// without a whole kit.
#include "files/SharedFiles.h"
#include "platform/Platform.h"
#include "term/Ansi.h"
#include "term/HotKeys.h"
#include "term/Input.h"
#include "term/Output.h"
#include "term/StatusLine.h"

namespace kiv::test {

struct LocalKit {
  explicit LocalKit(const platform::Platform& p)
      : pf(p),
        ansi(pf.screen),
        output(pf, ansi, input),
        input(pf, output, hotKeys, status),
        hotKeys(pf, output, input),
        status(pf, input),
        shared(pf, output) {}
  LocalKit(const LocalKit&) = delete;
  LocalKit& operator=(const LocalKit&) = delete;

  platform::Platform pf;
  term::Ansi ansi;
  term::Output output;
  term::Input input;
  term::HotKeys hotKeys;
  term::StatusLine status;
  files::SharedFiles shared;
};

}  // namespace kiv::test
