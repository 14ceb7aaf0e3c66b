#pragma once
// Turns a DOS name into a Linux path: backslashes (or slashes) separate
// folders, and every component is looked up case-insensitively in its
// folder, so MAIL\PLAY7.DAT and mail\play7.dat reach the same file. A
// component that does not exist keeps the case it was written in.
#include <string>
#include <string_view>

namespace kiv::platform {

struct DosName {
  std::string path;        // the Linux path
  bool found = false;      // the whole name exists
  bool folderFound = false;  // the folder that holds the last component exists
};

DosName ResolveDosName(const std::string& baseDir, std::string_view name);

}  // namespace kiv::platform
