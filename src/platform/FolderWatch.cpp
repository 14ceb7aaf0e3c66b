/*
 * Turns the kernel's queue of folder events into added, removed and lost reports, each tagged with
 * the watch number that Watch returned. The one inotify descriptor is opened by the first Watch
 * that needs it and shared by all watches; Drain empties it without blocking.
 */
#include "platform/FolderWatch.h"

#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kiv::platform {
namespace {

// File systems whose changes from elsewhere the kernel does not see.
bool Remote(const std::string& folder) {
  struct statfs fs {};
  // A folder that cannot be examined counts as remote, so it gets no watch.
  if (::statfs(folder.c_str(), &fs) != 0) return true;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:      // NFS
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x65735546:  // FUSE
    case 0x564C:      // NCP
    case 0x01021997:  // 9P
      return true;
    default:
      return false;
  }
}

constexpr uint32_t kFollowed =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) ::close(fd_);
}

int FolderWatch::Watch(const std::string& folder) {
  if (failed_ || Remote(folder)) return -1;
  if (fd_ < 0) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
      // Remembered for good: later calls return -1 without trying again.
      failed_ = true;
      return -1;
    }
  }
  // A folder already watched gives its existing number again, not a second watch.
  return ::inotify_add_watch(fd_, folder.c_str(), kFollowed);
}

void FolderWatch::Unwatch(int watch) {
  // The kernel answers a removal with IN_IGNORED, so a later Drain still reports this watch as
  // Lost.
  if (fd_ >= 0 && watch >= 0) ::inotify_rm_watch(fd_, watch);
}

bool FolderWatch::Drain(const Report& report) {
  if (fd_ < 0) return true;
  bool whole = true;
  alignas(inotify_event) char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // An empty queue ends here with EAGAIN, since the descriptor is non-blocking.
    if (n <= 0) return whole;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      inotify_event ev;
      std::memcpy(&ev, buf + at, sizeof ev);
      const char* name = buf + at + sizeof ev;
      // The kernel pads names with NULs: "ab" may come with len 16, and strnlen cuts it back to 2.
      const std::string_view leaf(name, ev.len ? ::strnlen(name, ev.len) : 0);
      at += static_cast<ssize_t>(sizeof ev + ev.len);
      if (ev.mask & IN_Q_OVERFLOW) whole = false;
      else if (ev.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT))
        report(ev.wd, Change::Lost, {});
      else if (ev.mask & (IN_CREATE | IN_MOVED_TO))
        report(ev.wd, Change::Added, leaf);
      else if (ev.mask & (IN_DELETE | IN_MOVED_FROM))
        report(ev.wd, Change::Removed, leaf);
    }
  }
}

}  // namespace kiv::platform
