#pragma once
// The visit as the program runs it: the bar's core with the floor's bumps
// handed to the characters and games.
#include "bar/Bar.h"

namespace kiv::visit {

class Visit {
 public:
  explicit Visit(Kit& kit);

  bar::Bar& Bar() { return bar_; }
  // The whole visit; ends by throwing ProgramEnd like every way out.
  void Run() { bar_.Run(); }

 private:
  bar::Bar bar_;
};

}  // namespace kiv::visit
