#pragma once
// Turns a DOS name into a Linux path: backslashes (or slashes) separate
// folders, and every component is looked up case-insensitively in its
// folder, so MAIL\PLAY7.DAT and mail\play7.dat reach the same file. A
// component that does not exist keeps the case it was written in.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/FolderWatch.h"

namespace kiv::platform {

struct DosName {
  std::string path;        // the Linux path
  bool found = false;      // the whole name exists
  bool folderFound = false;  // the folder that holds the last component exists
};

// The folders' listings by name regardless of case, so a name looked up
// again (the mail notice, once a second) costs one stat of its folder
// however many files the folder holds. A folder the kernel reports the
// changes of is followed: its listing stays current while other nodes
// change it. Any other listing is kept while its folder's time is
// unchanged, and only once the folder has stood still for a second: a
// change within the same tick of the file system's clock would otherwise
// leave the folder's time as it was and the listing stale.
class DosNameCache {
 public:
  struct Listing {
    uint64_t device = 0, inode = 0;
    int64_t changedSec = 0, changedNsec = 0;
    bool keep = false;
    int watch = -1;  // followed through the kernel's reports of its changes
    std::unordered_map<std::string, std::vector<std::string>> byLowerName;
  };
  DosNameCache() = default;
  DosNameCache(const DosNameCache&) = delete;
  DosNameCache& operator=(const DosNameCache&) = delete;
  // The listing of dir, or nullptr when it is not a folder that can be read.
  const Listing* Entries(const std::string& dir);
  // The listing of dir when one is kept and still current; nothing is read.
  const Listing* KeptEntries(const std::string& dir);

  // Folders found before, by where the lookup started and the folder part
  // of the name as written: the Linux folder they were found at.
  const std::string* KnownFolder(const std::string& key) { return folderPaths_.Find(key); }
  void RememberFolder(const std::string& key, const std::string& folder) { folderPaths_.Put(key, folder); }
  void ForgetFolder(const std::string& key) { folderPaths_.Erase(key); }

  // Files found before, by where the lookup started and the name as
  // written: the path they were found at, for an open to try first.
  const std::string* KnownFile(const std::string& key) { return filePaths_.Find(key); }
  void RememberFile(const std::string& key, const std::string& path) { filePaths_.Put(key, path); }
  void ForgetFile(const std::string& key) { filePaths_.Erase(key); }

 private:
  // Paths by key, all forgotten at once when `most` are held.
  struct Remembered {
    size_t most;
    std::unordered_map<std::string, std::string> paths;
    const std::string* Find(const std::string& key) const {
      auto it = paths.find(key);
      return it == paths.end() ? nullptr : &it->second;
    }
    void Put(const std::string& key, const std::string& path) {
      if (paths.size() >= most) paths.clear();
      paths[key] = path;
    }
    void Erase(const std::string& key) { paths.erase(key); }
  };
  Remembered folderPaths_{64, {}};
  Remembered filePaths_{256, {}};
  void FollowChanges();
  void Forget(std::unordered_map<std::string, Listing>::iterator it);
  void ForgetAll();

  static constexpr size_t kFolders = 32;
  std::unordered_map<std::string, Listing> folders_;
  FolderWatch watch_;
  std::unordered_map<int, std::string> watched_;  // watch -> folder
};

DosName ResolveDosName(const std::string& baseDir, std::string_view name, DosNameCache* cache = nullptr);

// The Linux path of the name exactly as written (folders joined with
// slashes), which is what resolving gives whenever that path exists.
std::string WrittenDosPath(const std::string& baseDir, std::string_view name);

// The path a file was found at before, if any; nothing is looked at. For
// an open: should the file be gone from there, ForgetDosName and resolve.
const std::string* KnownDosName(const std::string& baseDir, std::string_view name, DosNameCache& cache);
// Remembers where a file was found (opened under that path).
void RememberDosName(const std::string& baseDir, std::string_view name, const std::string& path,
                     DosNameCache& cache);
void ForgetDosName(const std::string& baseDir, std::string_view name, DosNameCache& cache);

}  // namespace kiv::platform
