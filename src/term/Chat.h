#pragma once
// The sysop's forced chat: both sides type on both screens until the sysop
// or the caller presses Escape; words that run past column 75 wrap whole.
#include <string>

#include "platform/Platform.h"


namespace kiv::term {

class Input;
class Output;

class SysopChat {
 public:
  SysopChat(const platform::Platform& pf, Output& output, Input& input) : pf_(pf), output_(output), input_(input) {}
  void Run();

 private:
  void Greet();
  void Farewell();
  void Echo(uint8_t k);
  void Wrap();

  platform::Platform pf_;
  Output& output_;
  Input& input_;
  bool active_ = false;
  bool sideRemote_ = false;
  std::string word_;
  int wordStart_ = 0;
};

}  // namespace kiv::term
