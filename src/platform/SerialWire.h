#pragma once
// The Linux descriptor the caller's bytes travel on: the door's inherited
// standard input and output, an inherited socket or other descriptor, or a
// serial device opened by name. A terminal is put in raw mode and restored
// when the wire goes away. Inherited descriptors are shared with the BBS:
// they are never switched to non-blocking mode and never closed here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kiv::platform {

enum class WireKind { Socket, Terminal, SerialDevice, Other };

struct ModemLines {
  bool dcd = false, cts = false, dsr = false;
};

class SerialWire {
 public:
  // What a read or write did: a count of bytes, or one of these.
  static constexpr long kRetry = -1;  // nothing now, try again later
  static constexpr long kGone = -2;   // end of file, hang-up or a failed write

  static std::unique_ptr<SerialWire> FromStdio();
  // An inherited descriptor; with own = true it is closed with the wire.
  static std::unique_ptr<SerialWire> FromDescriptor(int fd, bool own = false);
  static bool DescriptorOpen(int fd);
  // A device by path (a serial port with a modem, or a terminal); nullptr
  // and a message when it cannot be opened.
  static std::unique_ptr<SerialWire> OpenDevice(const std::string& path, std::string& error);

  ~SerialWire();
  SerialWire(const SerialWire&) = delete;
  SerialWire& operator=(const SerialWire&) = delete;

  int ReadFd() const { return readFd_; }
  int WriteFd() const { return writeFd_; }
  WireKind Kind() const { return kind_; }
  // A real serial device reports its modem lines; other wires do not.
  bool HasModemLines() const { return kind_ == WireKind::SerialDevice; }

  long Read(uint8_t* buf, size_t size);
  long Write(const uint8_t* buf, size_t size);
  ModemLines Modem();
  // Speed in bits per second and the 8250 line control byte.
  void SetLine(uint32_t speed, uint8_t lineControl);
  void SetDtr(bool on);

 private:
  SerialWire(int readFd, int writeFd, bool own);
  void Classify();
  void MakeRaw(int fd);

  int readFd_, writeFd_;
  bool own_;
  bool writeSocket_ = false;
  WireKind kind_ = WireKind::Other;
  struct SavedTerminal;
  std::unique_ptr<SavedTerminal> saved_;
};

}  // namespace kiv::platform
