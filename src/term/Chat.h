#pragma once
// The sysop's forced chat: both sides type on both screens until the sysop
// or the caller presses Escape; words that run past column 75 wrap whole.
#include <string>

namespace kiv {
struct Kit;
}

namespace kiv::term {

class SysopChat {
 public:
  explicit SysopChat(Kit& kit) : kit_(kit) {}
  void Run();

 private:
  void Greet();
  void Farewell();
  void Echo(uint8_t k);
  void Wrap();

  Kit& kit_;
  bool active_ = false;
  bool sideRemote_ = false;
  std::string word_;
  int wordStart_ = 0;
};

}  // namespace kiv::term
