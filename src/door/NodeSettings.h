#pragma once
// The node and caller settings, filled once by the start-up and read
// everywhere else.
#include <array>
#include <cstdint>
#include <string>

#include "door/LineSetting.h"

namespace kiv::door {

struct PortEntry {
  uint16_t base = 0;
  uint8_t irq = 0;
};

struct NodeSettings {
  uint8_t nodeNumber = 0;
  uint8_t bbsType = 1;
  uint8_t comPort = 0;
  int32_t baudRate = 0;
  int32_t lockedBaud = 0;
  int16_t timeLimit = 0;
  uint8_t graphicsMode = 0;
  bool localMode = false;
  bool localColour = true;
  std::string userFirstName, userLastName;
  int16_t accessLevel = 0;
  bool statusOn = false;
  uint8_t statusForeground = 7;
  std::string dropPath;
  bool useFossil = false;
  bool keepFossil = false;
  bool noOpen = false;
  bool noReset = false;
  std::array<PortEntry, 4> portTable{};
  int16_t playerNumber = 0;  // the caller's record number, from the hand-off file

  // How the caller is attached on Linux (see the README).
  std::string callerAttach;  // "stdio", "fd:<n>", "telnet:fd:<n>", "dev:<path>" or empty for the default
  Charset callerCharset = Charset::Cp437;  // what the caller's terminal shows and types
  std::string localTerminal; // a terminal device for the sysop's screen when remote
  std::string barDir;        // the bar's state folder when not the installed one
};

// The standard COM1..COM4 table the start-up copies into PortTable.
constexpr std::array<PortEntry, 4> kStandardPorts{{{0x3F8, 4}, {0x2F8, 3}, {0x3E8, 4}, {0x2E8, 3}}};

}  // namespace kiv::door
