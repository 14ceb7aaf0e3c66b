#pragma once
// Where an installed bar keeps its files: the facts the build fixed and the
// ones only the running system can tell.
#include <string>

namespace kiv::platform {

// The bar's state folder the build was made for (ends in "/"), where an
// installed kiv keeps its players' days, the chickens and its settings.
std::string InstalledStateDir();

// The shipped data of a program installed in <prefix>/games (or
// <prefix>/bin): <prefix>/share/games/kiv/.
std::string InstalledDataDir(const std::string& programDir);

// Whether this process may make and replace files in `folder`; when not, a
// short reason ("Permission denied", "No such file or directory").
bool FolderWritable(const std::string& folder, std::string* reason);

}  // namespace kiv::platform
