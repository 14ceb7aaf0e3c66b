/*
 * Turns a text setting into a serial line and puts emulated port hardware on top of it. The text
 * becomes an AttachSpec, the spec becomes a SerialWire or an error text, and one of the two
 * builders takes ownership of the wire. A builder creates the parts first and starts the IoThread
 * last, and destroying the LineHardware stops that thread before its parts go.
 */
#include "door/serial/LineHardware.h"

#include <charconv>

namespace kiv::serial {

AttachSpec ParseAttach(const std::string& text) {
  AttachSpec spec;
  if (text.empty() || text == "stdio") return spec;
  if (text.rfind("fd:", 0) == 0) {
    const char* first = text.data() + 3;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, spec.fd);
    // The whole rest must be one number of 0 or more: "fd:3" is descriptor 3, while "fd:", "fd:3x"
    // and "fd:-1" are Invalid.
    spec.kind = ec == std::errc() && end == last && first != last && spec.fd >= 0 ? AttachSpec::Descriptor
                                                                                   : AttachSpec::Invalid;
    return spec;
  }
  // A bare "dev:" is 4 characters long, has no path and ends up Invalid below.
  if (text.rfind("dev:", 0) == 0 && text.size() > 4) {
    spec.kind = AttachSpec::Device;
    spec.path = text.substr(4);
    return spec;
  }
  spec.kind = AttachSpec::Invalid;
  return spec;
}

std::unique_ptr<platform::SerialWire> OpenWire(const AttachSpec& spec, std::string& error) {
  switch (spec.kind) {
    case AttachSpec::Stdio:
      return platform::SerialWire::FromStdio();
    case AttachSpec::Descriptor:
      if (!platform::SerialWire::DescriptorOpen(spec.fd)) {
        error = "descriptor " + std::to_string(spec.fd) + " is not open";
        return nullptr;
      }
      return platform::SerialWire::FromDescriptor(spec.fd);
    case AttachSpec::Device:
      return platform::SerialWire::OpenDevice(spec.path, error);
    default:
      error = "the line must be stdio, fd:N or dev:PATH";
      return nullptr;
  }
}

LineHardware::~LineHardware() {
  // The thread works on the wire and the emulated parts, so it must stop before the members are
  // destroyed. io is null until a builder sets it.
  if (io) io->Stop();
}

std::unique_ptr<LineHardware> BuildUartLine(std::unique_ptr<platform::SerialWire> wire, door::PortEntry port,
                                            std::function<void()> onInput) {
  auto hw = std::make_unique<LineHardware>();
  hw->wire = std::move(wire);
  hw->io = std::make_unique<platform::IoThread>(*hw->wire);
  hw->bus = std::make_unique<platform::IoBus>();
  hw->pics = std::make_unique<platform::Pic8259Pair>(*hw->bus);
  // A base of 0 builds the line without a UART; the thread and the PICs are still there.
  if (port.base != 0) {
    hw->uart = std::make_unique<platform::Uart8250>();
    hw->bus->Attach(port.base, 8, *hw->uart);
    // The mask keeps the IRQ within the 16 inputs of a PIC pair, 0 to 15.
    hw->pics->AttachSource(port.irq & 15, *hw->uart);
    hw->link = std::make_unique<platform::UartWireLink>(*hw->io, *hw->uart, *hw->pics, *hw->wire);
  }
  // Set before Start, so that the running thread cannot meet input without its callback.
  hw->io->SetOnInput(std::move(onInput));
  hw->io->Start();
  return hw;
}

std::unique_ptr<LineHardware> BuildFossilLine(std::unique_ptr<platform::SerialWire> wire, uint16_t fossilPort,
                                              std::function<void()> onInput) {
  auto hw = std::make_unique<LineHardware>();
  hw->wire = std::move(wire);
  hw->io = std::make_unique<platform::IoThread>(*hw->wire);
  hw->fossil = std::make_unique<platform::FossilService>(*hw->io, *hw->wire, fossilPort);
  hw->io->SetOnInput(std::move(onInput));
  hw->io->Start();
  return hw;
}

}  // namespace kiv::serial
