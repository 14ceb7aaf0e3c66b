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
  uint8_t NodeNumber = 0;
  uint8_t BbsType = 1;
  uint8_t ComPort = 0;
  int32_t BaudRate = 0;
  int32_t LockedBaud = 0;
  int16_t TimeLimit = 0;
  uint8_t GraphicsMode = 0;
  bool LocalMode = false;
  bool LocalColour = true;
  std::string UserFirstName, UserLastName;
  int16_t AccessLevel = 0;
  bool StatusOn = false;
  uint8_t StatusForeground = 7;
  std::string DropPath;
  bool UseFossil = false;
  bool KeepFossil = false;
  bool NoOpen = false;
  bool NoReset = false;
  std::array<PortEntry, 4> PortTable{};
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
