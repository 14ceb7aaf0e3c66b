#include "platform/SerialWire.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kiv::platform {

struct SerialWire::SavedTerminal {
  int fd;
  termios attrs;
};

SerialWire::SerialWire(int readFd, int writeFd, bool own) : readFd_(readFd), writeFd_(writeFd), own_(own) {}

std::unique_ptr<SerialWire> SerialWire::FromStdio() {
  std::unique_ptr<SerialWire> w(new SerialWire(STDIN_FILENO, STDOUT_FILENO, false));
  w->Classify();
  return w;
}

std::unique_ptr<SerialWire> SerialWire::FromDescriptor(int fd, bool own) {
  std::unique_ptr<SerialWire> w(new SerialWire(fd, fd, own));
  w->Classify();
  return w;
}

bool SerialWire::DescriptorOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

std::unique_ptr<SerialWire> SerialWire::OpenDevice(const std::string& path, std::string& error) {
  // O_NONBLOCK only so that the open does not wait for carrier; the
  // descriptor is ours, and is switched back to blocking at once.
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  if (!isatty(fd)) {
    close(fd);
    error = path + ": not a terminal or serial device";
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::unique_ptr<SerialWire> w(new SerialWire(fd, fd, true));
  w->Classify();
  return w;
}

SerialWire::~SerialWire() {
  if (saved_) {
    // DTR stays up on a modem line so the caller is not hung up on; and
    // never wait here on a terminal that nobody reads
    if (kind_ == WireKind::SerialDevice) saved_->attrs.c_cflag &= ~HUPCL;
    tcsetattr(saved_->fd, TCSANOW, &saved_->attrs);
  }
  if (own_) close(readFd_);
}

static bool IsSocket(int fd) {
  struct stat st{};
  return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

void SerialWire::Classify() {
  writeSocket_ = IsSocket(writeFd_);
  if (IsSocket(readFd_)) {
    kind_ = WireKind::Socket;
    return;
  }
  if (!isatty(readFd_)) {
    kind_ = WireKind::Other;
    return;
  }
  int lines = 0;
  kind_ = ioctl(readFd_, TIOCMGET, &lines) == 0 ? WireKind::SerialDevice : WireKind::Terminal;
  MakeRaw(readFd_);
}

void SerialWire::MakeRaw(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return;
  saved_ = std::make_unique<SavedTerminal>(SavedTerminal{fd, t});
  cfmakeraw(&t);  // 8 bits, no echo, no line editing, no CR/LF translation
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (kind_ == WireKind::SerialDevice) {
    t.c_cflag |= CREAD | CLOCAL;  // carrier is watched through the modem lines
    t.c_cflag &= ~HUPCL;          // leave DTR up when the door ends
  }
  tcsetattr(fd, TCSANOW, &t);
}

long SerialWire::Read(uint8_t* buf, size_t size) {
  ssize_t n = kind_ == WireKind::Socket ? recv(readFd_, buf, size, MSG_DONTWAIT) : read(readFd_, buf, size);
  if (n > 0) return n;
  if (n == 0) return kGone;
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return kRetry;
  return kGone;  // EIO after a hang-up, ECONNRESET, ...
}

long SerialWire::Write(const uint8_t* buf, size_t size) {
  ssize_t n = writeSocket_ ? send(writeFd_, buf, size, MSG_NOSIGNAL | MSG_DONTWAIT)
                                        : write(writeFd_, buf, size);
  if (n >= 0) return n;
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return kRetry;
  return kGone;  // EPIPE, EIO, ECONNRESET
}

ModemLines SerialWire::Modem() {
  int lines = 0;
  if (ioctl(readFd_, TIOCMGET, &lines) != 0) return {};
  return {(lines & TIOCM_CD) != 0, (lines & TIOCM_CTS) != 0, (lines & TIOCM_DSR) != 0};
}

static speed_t SpeedCode(uint32_t speed) {
  struct Entry {
    uint32_t bps;
    speed_t code;
  };
  static constexpr Entry kSpeeds[] = {{110, B110},     {300, B300},     {600, B600},     {1200, B1200},
                                      {2400, B2400},   {4800, B4800},   {9600, B9600},   {19200, B19200},
                                      {38400, B38400}, {57600, B57600}, {115200, B115200}};
  speed_t code = B110;
  for (const Entry& e : kSpeeds)
    if (e.bps <= speed) code = e.code;  // the nearest standard speed not above
  return code;
}

void SerialWire::SetLine(uint32_t speed, uint8_t lineControl) {
  if (kind_ != WireKind::SerialDevice) return;  // a socket or pty has no speed
  termios t{};
  if (tcgetattr(readFd_, &t) != 0) return;
  cfsetspeed(&t, SpeedCode(speed));
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
  t.c_cflag |= kSizes[lineControl & 3];
  if (lineControl & 0x04) t.c_cflag |= CSTOPB;
  if (lineControl & 0x08) {
    t.c_cflag |= PARENB;
    if (!(lineControl & 0x10)) t.c_cflag |= PARODD;
    if (lineControl & 0x20) t.c_cflag |= CMSPAR;
  }
  tcsetattr(readFd_, TCSANOW, &t);
}

void SerialWire::SetDtr(bool on) {
  if (kind_ != WireKind::SerialDevice) return;
  int bit = TIOCM_DTR;
  ioctl(readFd_, on ? TIOCMBIS : TIOCMBIC, &bit);
}

}  // namespace kiv::platform
