/*
 * Opens the caller's wire and builds the hardware that runs on it, with either a UART or a FOSSIL
 * on top. Both builders take over the wire, put the I/O thread object on it, connect the devices,
 * and only then set the thread going. The result owns all of it except the reader.
 */
#include "serial/LineHardware.h"


namespace kiv::serial {

std::unique_ptr<platform::SerialWire> OpenWire(const AttachTarget& target, std::string& error) {
  switch (target.kind) {
    case AttachTarget::Stdio:
      return platform::SerialWire::FromStdio();
    case AttachTarget::Descriptor:
      if (!platform::SerialWire::DescriptorOpen(target.fd)) {
        error = "descriptor " + std::to_string(target.fd) + " is not open";
        return nullptr;
      }
      return platform::SerialWire::FromDescriptor(target.fd);
    case AttachTarget::Device:
      return platform::SerialWire::OpenDevice(target.path, error);
    default:
      error = "the line must be stdio, fd:N or dev:PATH, or telnet:fd:N for a raw telnet socket";
      return nullptr;
  }
}

LineHardware::~LineHardware() {
  // Members are destroyed in reverse order, so link, uart and fossil would go while the thread
  // still ran. io is null if no builder filled the struct.
  if (io) io->Stop();
}

std::unique_ptr<LineHardware> BuildUartLine(std::unique_ptr<platform::SerialWire> wire, door::PortEntry port,
                                            std::function<void()> onInput, platform::WireReader* reader) {
  auto hw = std::make_unique<LineHardware>();
  hw->wire = std::move(wire);
  hw->io = std::make_unique<platform::IoThread>(*hw->wire);
  hw->bus = std::make_unique<platform::IoBus>();
  hw->pics = std::make_unique<platform::Pic8259Pair>(*hw->bus);
  // With base 0 the bus and interrupt controllers still exist, but uart and link stay null.
  if (port.base != 0) {
    hw->uart = std::make_unique<platform::Uart8250>();
    hw->bus->Attach(port.base, 8, *hw->uart);
    // The mask keeps the IRQ within the controller pair's 16 inputs: 19 would become 3.
    hw->pics->AttachSource(port.irq & 15, *hw->uart);
    hw->link = std::make_unique<platform::UartWireLink>(*hw->io, *hw->uart, *hw->pics, *hw->wire);
  }
  hw->io->SetOnInput(std::move(onInput));
  // The reader is only borrowed and must outlive the thread. It and the input callback are set
  // before the start, so the first bytes already meet them.
  if (reader) hw->io->SetReader(*reader);
  hw->io->StartOnDemand();
  return hw;
}

std::unique_ptr<LineHardware> BuildFossilLine(std::unique_ptr<platform::SerialWire> wire, uint16_t fossilPort,
                                              std::function<void()> onInput, platform::WireReader* reader) {
  auto hw = std::make_unique<LineHardware>();
  hw->wire = std::move(wire);
  hw->io = std::make_unique<platform::IoThread>(*hw->wire);
  hw->fossil = std::make_unique<platform::FossilService>(*hw->io, *hw->wire, fossilPort);
  hw->io->SetOnInput(std::move(onInput));
  if (reader) hw->io->SetReader(*reader);
  hw->io->Start();  // the FOSSIL's queue reaches the wire through the thread alone
  return hw;
}

}  // namespace kiv::serial
