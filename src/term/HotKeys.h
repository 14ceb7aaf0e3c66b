#pragma once
// The sysop's ALT-letter hot keys on the local keyboard: system information,
// forced chat, the help box and the twit key.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "term/Chat.h"


namespace kiv::term {

class HotKeys {
 public:
  using Handler = std::function<void()>;
  struct Slot {
    Handler handler;
    std::string description;
  };

  HotKeys(const platform::Platform& pf, Output& output, Input& input)
      : pf_(pf), input_(input), chat_(pf, output, input) {}

  // Empties the table and fills the four keys of the kit.
  void SetUpHotKeys();
  // `code` is the second code of an extended local key. True when a hot key
  // ran and the key is used up.
  bool DispatchHotKey(uint8_t code);

  // The node information screen lives in the door layer; until it is set,
  // ALT-I is still taken but shows nothing.
  void SetNodeInfoHook(Handler show) { nodeInfo_ = std::move(show); }

  // The letter of an ALT key's second code, or 0 for codes without one.
  static char LetterOf(uint8_t code);
  const Slot& SlotOf(char letter) const { return slots_[static_cast<size_t>(letter - 'A')]; }

 private:
  void Register(char letter, std::string description, Handler handler);
  void ShowHelp();

  platform::Platform pf_;
  Input& input_;
  std::array<Slot, 26> slots_{};
  Handler nodeInfo_;
  SysopChat chat_;
};

}  // namespace kiv::term
