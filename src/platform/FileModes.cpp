#include "platform/FileModes.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace kiv::platform {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The value's last `digits` hexadecimal digits, leading zeros kept (the
// C library's formatting would be mapped at the end for this alone).
void AppendHex(std::string& to, uint32_t value, int digits) {
  constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) to += kDigits[(value >> shift) & 0xF];
}

}  // namespace

bool IsLink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The sysop and the BBS's door user share the bar's folder through its
// group: what either makes there is the group's to write too, or the next
// visit by the other could not keep its day.
void ShareLikeFolder(int fd, const std::string& path) {
  struct stat dir;
  if (::stat(FolderOf(path).c_str(), &dir) != 0 || !(dir.st_mode & S_IWGRP)) return;
  struct stat st;
  if (::fstat(fd, &st) != 0) return;
  mode_t want = S_IRGRP | S_IWGRP | (S_ISDIR(st.st_mode) ? S_IXGRP : 0);
  if ((st.st_mode & want) != want) (void)::fchmod(fd, (st.st_mode & 07777) | want);
}

std::string UniquePart(uint64_t count) {
  uint32_t r = 0;
  if (::getrandom(&r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r)) r = 0;
  std::string part;
  AppendHex(part, r ^ static_cast<uint32_t>(::getpid()), 8);
  AppendHex(part, static_cast<uint32_t>(count & 0xFFFF), 4);
  return part;
}

}  // namespace kiv::platform
