#pragma once
// What the caller's line runs on under Linux: the wire (a descriptor), the
// I/O thread that serves it, and either a PC with one UART and its two
// interrupt controllers (internal driver) or a resident FOSSIL.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "door/LineSetting.h"
#include "door/NodeSettings.h"
#include "platform/FossilService.h"
#include "platform/IoBus.h"
#include "platform/IoThread.h"
#include "platform/Pic8259.h"
#include "platform/SerialWire.h"
#include "platform/Uart8250.h"

namespace kiv::serial {

using door::AttachTarget;
using door::ParseAttach;

// nullptr and a message when the wire cannot be had.
std::unique_ptr<platform::SerialWire> OpenWire(const AttachTarget& target, std::string& error);

struct LineHardware {
  ~LineHardware();  // the thread stops before anything it uses goes
  std::unique_ptr<platform::SerialWire> wire;
  std::unique_ptr<platform::IoThread> io;
  // internal driver
  std::unique_ptr<platform::IoBus> bus;
  std::unique_ptr<platform::Pic8259Pair> pics;
  std::unique_ptr<platform::Uart8250> uart;  // none when the port has no base address
  std::unique_ptr<platform::UartWireLink> link;
  // FOSSIL driver
  std::unique_ptr<platform::FossilService> fossil;
};

// A PC whose UART sits at the port table entry's address and IRQ, wired to
// the caller. The line is served from now on, reading the wire through
// `reader` where a protocol is spoken on it (telnet), or taking every byte
// as data; its thread starts once the program waits or looks for input.
std::unique_ptr<LineHardware> BuildUartLine(std::unique_ptr<platform::SerialWire> wire, door::PortEntry port,
                                            std::function<void()> onInput, platform::WireReader* reader);
// A FOSSIL serving FOSSIL port `fossilPort` on the wire. The thread is started.
std::unique_ptr<LineHardware> BuildFossilLine(std::unique_ptr<platform::SerialWire> wire, uint16_t fossilPort,
                                              std::function<void()> onInput, platform::WireReader* reader);

}  // namespace kiv::serial
