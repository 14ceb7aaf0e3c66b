#pragma once
// The renamer's offer: a new name for the caller, typed on the message line
// and kept only when it keeps to the rules (3 to 19 columns once the bad
// words are filtered out).
#include <string>

#include "host/Records.h"

namespace kiv::door {
class BadWords;
}

namespace kiv::bar {

class Dialogue;

class Renamer {
 public:
  Renamer(Dialogue& talk, door::BadWords& badWords) : talk_(talk), badWords_(badWords) {}

  std::string Ask(const host::PlayerRecord& caller);
  bool SetIfValid(host::PlayerRecord& caller, const std::string& typed);

 private:
  Dialogue& talk_;
  door::BadWords& badWords_;
};

}  // namespace kiv::bar
