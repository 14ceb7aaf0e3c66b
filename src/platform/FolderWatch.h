#pragma once
// The changes of a few folders as the kernel reports them (inotify), so a
// folder's listing can be kept current without reading the folder again.
// Folders on network file systems are not watched: their changes made on
// another machine are never reported.
#include <functional>
#include <string>
#include <string_view>

namespace kiv::platform {

class FolderWatch {
 public:
  enum class Change { Added, Removed, Lost };  // Lost: the folder itself, or the watch
  using Report = std::function<void(int watch, Change, std::string_view name)>;

  FolderWatch() = default;
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // A watch on the folder, or -1 when it cannot be followed.
  int Watch(const std::string& folder);
  void Unwatch(int watch);
  // Hands every change reported so far to `report`. False when the kernel
  // dropped reports: every watched listing is then unknown.
  bool Drain(const Report& report);

 private:
  int fd_ = -1;
  bool failed_ = false;
};

}  // namespace kiv::platform
