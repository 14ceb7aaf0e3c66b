/*
 * Derives the installed folders by string work alone, the state folder from a build-time macro and
 * the data folder from the program's own, while FolderWritable asks the system.
 */
#include "platform/InstallPaths.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifndef KIV_STATE_DIR
#define KIV_STATE_DIR "/var/games/kiv"
#endif

namespace kiv::platform {

namespace {
std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}
}  // namespace

std::string InstalledStateDir() { return WithSlash(KIV_STATE_DIR); }

std::string InstalledDataDir(const std::string& programDir) {
  std::string prefix = programDir;
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  // "/usr/games/" has lost its slash by now and is cut to "/usr", giving "/usr/share/games/kiv/";
  // a bare "games" gives "./share/games/kiv/".
  const size_t slash = prefix.rfind('/');
  prefix = slash == std::string::npos ? "." : prefix.substr(0, slash);
  return prefix + "/share/games/kiv/";
}

bool FolderWritable(const std::string& folder, std::string* reason) {
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return true;
  if (reason) *reason = std::strerror(errno);
  return false;
}

}  // namespace kiv::platform
