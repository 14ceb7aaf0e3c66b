#include "platform/DosNames.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace kiv::platform {
namespace {

std::vector<std::string> SplitComponents(std::string_view name) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

std::string Join(const std::string& dir, const std::string& leaf) {
  if (dir.empty()) return leaf;
  if (dir.back() == '/') return dir + leaf;
  return dir + "/" + leaf;
}

bool IsDir(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool SameIgnoringCase(const char* a, const std::string& b) {
  return ::strcasecmp(a, b.c_str()) == 0;
}

// The entry of dir that matches leaf regardless of case; the written case
// wins when it exists, otherwise the smallest match, so the choice between
// two entries that differ only in case does not depend on directory order.
bool FindEntry(const std::string& dir, const std::string& leaf, std::string* match) {
  if (Exists(Join(dir, leaf))) {
    *match = leaf;
    return true;
  }
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool found = false;
  while (const dirent* e = ::readdir(d)) {
    if (!SameIgnoringCase(e->d_name, leaf)) continue;
    if (!found || std::strcmp(e->d_name, match->c_str()) < 0) *match = e->d_name;
    found = true;
  }
  ::closedir(d);
  return found;
}

}  // namespace

DosName ResolveDosName(const std::string& baseDir, std::string_view name) {
  const bool rooted = !name.empty() && (name[0] == '\\' || name[0] == '/');
  std::vector<std::string> parts = SplitComponents(name);
  DosName out;
  std::string cur = rooted ? "/" : baseDir;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    const bool last = i + 1 == parts.size();
    std::string match;
    if (p == "." || p == "..") {
      match = p;
    } else if (!FindEntry(cur, p, &match)) {
      out.folderFound = last && IsDir(cur.empty() ? "." : cur);
      cur = Join(cur, p);
      for (size_t j = i + 1; j < parts.size(); ++j) cur = Join(cur, parts[j]);
      out.path = cur;
      return out;
    }
    if (last) out.folderFound = IsDir(cur.empty() ? "." : cur);
    cur = Join(cur, match);
  }
  out.path = cur;
  out.found = Exists(cur);
  if (parts.empty()) out.folderFound = out.found;
  return out;
}

}  // namespace kiv::platform
