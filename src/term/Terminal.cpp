#include "term/Terminal.h"

namespace kiv::term {

// A constructor only keeps its neighbours, so the output and the input can
// be given each other before either is built.
Terminal::Terminal(const platform::Platform& pf)
    : pf_(pf),
      ansi_(pf_.screen),
      output_(pf_, ansi_, input_),
      input_(pf_, output_, hotKeys_, status_),
      hotKeys_(pf_, output_, input_),
      status_(pf_, input_) {}

void Terminal::LocalOnly() {
  output_.SetLocalMode(true);
  output_.SetLocalAnsi(true);
  output_.SetColourReady(true);
}

}  // namespace kiv::term
