#include "platform/SysopConsole.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace kiv::platform {

SysopConsole::SysopConsole(TextScreen& screen, Keyboard& keys, InputSignal* wake)
    : screen_(screen), keys_(keys), wake_(wake) {}

namespace {

// A log that cannot be written loses its line; the door goes on.
void WriteError(std::string_view line) {
  std::string out(line);
  out += '\n';
  for (size_t done = 0; done < out.size();) {
    ssize_t n = ::write(2, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

SysopConsole::~SysopConsole() {
  inner_.reset();  // restores the terminal before its descriptor goes
  if (deviceFd_ >= 0) ::close(deviceFd_);
  for (const std::string& line : kept_) WriteError(line);
}

void SysopConsole::KeepForEnd(std::string_view line) {
  if (shown_) kept_.emplace_back(line);
}

bool SysopConsole::UseOwnTerminal() {
  if (::isatty(0) && ::isatty(1)) {
    Show(0, 1);
    return shown_;
  }
  // Output to a pipe (the sysop's "| tee log") while the keys come from the
  // terminal: the screen is drawn on that terminal. Input from elsewhere
  // means nobody is at the keyboard for this run.
  if (!::isatty(0)) return false;
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  deviceFd_ = fd;
  Show(0, fd);
  return shown_;
}

bool SysopConsole::UseDevice(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  if (!::isatty(fd)) {
    ::close(fd);
    return false;
  }
  deviceFd_ = fd;
  Show(fd, fd);
  return shown_;
}

void SysopConsole::Show(int inFd, int outFd) {
  inner_ = MakeTerminalConsole(screen_, keys_, inFd, outFd, wake_);
  shown_ = !inner_->Headless();
}

void SysopConsole::Present() {
  if (inner_) inner_->Present();
}

void SysopConsole::Pump() {
  if (inner_) inner_->Pump();
}

void SysopConsole::Bell() {
  if (inner_) inner_->Bell();
}

void SysopConsole::LogLine(std::string_view line) {
  if (!shown_) WriteError(line);
}

}  // namespace kiv::platform
