#include "platform/DosNames.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <cctype>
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

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The written case when it is among the names, otherwise the smallest.
std::string Choose(const std::vector<std::string>& names, const std::string& leaf) {
  std::string best;
  for (const std::string& n : names) {
    if (n == leaf) return n;
    if (best.empty() || n < best) best = n;
  }
  return best;
}

// The entry of dir that matches leaf regardless of case; the written case
// wins when it exists, otherwise the smallest match, so the choice between
// two entries that differ only in case does not depend on directory order.
// `fromListing` says the answer is known to be current: the name was found
// as written, or a current listing of the folder gave it.
bool FindEntry(DosNameCache* cache, const std::string& dir, const std::string& leaf, std::string* match,
               bool* fromListing) {
  *fromListing = false;
  const std::string folder = dir.empty() ? "." : dir;
  auto fromThe = [&](const DosNameCache::Listing& l) {
    *fromListing = true;
    auto it = l.byLowerName.find(Lower(leaf));
    if (it == l.byLowerName.end()) return false;
    *match = Choose(it->second, leaf);
    return true;
  };
  // A kept listing answers with one look at its folder; without one, the
  // name as written is the usual case and costs one look too.
  if (cache)
    if (const DosNameCache::Listing* l = cache->KeptEntries(folder)) return fromThe(*l);
  if (Exists(Join(dir, leaf))) {
    *match = leaf;
    *fromListing = true;
    return true;
  }
  if (cache)
    if (const DosNameCache::Listing* l = cache->Entries(folder)) return fromThe(*l);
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

namespace {
bool Current(const DosNameCache::Listing& l, const struct stat& st) {
  if (l.device != st.st_dev || l.inode != st.st_ino) return false;
  if (l.watch >= 0) return true;
  return l.keep && l.changedSec == st.st_mtim.tv_sec && l.changedNsec == st.st_mtim.tv_nsec;
}

void Add(DosNameCache::Listing& l, std::string_view name) {
  std::vector<std::string>& same = l.byLowerName[Lower(std::string(name))];
  for (const std::string& n : same)
    if (n == name) return;
  same.emplace_back(name);
}

void Remove(DosNameCache::Listing& l, std::string_view name) {
  auto it = l.byLowerName.find(Lower(std::string(name)));
  if (it == l.byLowerName.end()) return;
  std::erase(it->second, name);
  if (it->second.empty()) l.byLowerName.erase(it);
}
}  // namespace

void DosNameCache::Forget(std::unordered_map<std::string, Listing>::iterator it) {
  if (it->second.watch >= 0) {
    watch_.Unwatch(it->second.watch);
    watched_.erase(it->second.watch);
  }
  folders_.erase(it);
}

void DosNameCache::ForgetAll() {
  while (!folders_.empty()) Forget(folders_.begin());
}

// Brings every followed listing up to date with the changes reported since.
void DosNameCache::FollowChanges() {
  if (watched_.empty()) return;
  const bool whole = watch_.Drain([&](int wd, FolderWatch::Change change, std::string_view name) {
    auto w = watched_.find(wd);
    if (w == watched_.end()) return;
    auto it = folders_.find(w->second);
    if (it == folders_.end()) return;
    if (change == FolderWatch::Change::Added) Add(it->second, name);
    else if (change == FolderWatch::Change::Removed) Remove(it->second, name);
    else Forget(it);
  });
  if (!whole) ForgetAll();
}

const DosNameCache::Listing* DosNameCache::KeptEntries(const std::string& dir) {
  FollowChanges();
  auto it = folders_.find(dir);
  if (it == folders_.end() || (!it->second.keep && it->second.watch < 0)) return nullptr;
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !Current(it->second, st)) return nullptr;
  return &it->second;
}

const DosNameCache::Listing* DosNameCache::Entries(const std::string& dir) {
  FollowChanges();
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  auto it = folders_.find(dir);
  if (it != folders_.end() && Current(it->second, st)) return &it->second;
  if (it != folders_.end()) Forget(it);
  if (folders_.size() >= kFolders) ForgetAll();
  // The watch goes on before the folder is read, so no change slips between.
  Listing fresh;
  fresh.watch = watch_.Watch(dir);
  if (fresh.watch >= 0 && watched_.count(fresh.watch)) fresh.watch = -1;  // the same folder by another path
  DIR* d = ::opendir(dir.c_str());
  if (!d) {
    watch_.Unwatch(fresh.watch);
    return nullptr;
  }
  fresh.device = st.st_dev;
  fresh.inode = st.st_ino;
  fresh.changedSec = st.st_mtim.tv_sec;
  fresh.changedNsec = st.st_mtim.tv_nsec;
  while (const dirent* e = ::readdir(d)) Add(fresh, e->d_name);
  ::closedir(d);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  fresh.keep = now.tv_sec - st.st_mtim.tv_sec > 1;
  if (fresh.watch >= 0) watched_[fresh.watch] = dir;
  Listing& kept = folders_[dir];
  kept = std::move(fresh);
  return &kept;
}

namespace {

// Resolves parts[from..] below cur. `folder` receives the folder that holds
// the last component when every folder on the way was found.
DosName ResolveFrom(std::string cur, const std::vector<std::string>& parts, size_t from, DosNameCache* cache,
                    std::string* folder) {
  DosName out;
  for (size_t i = from; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    const bool last = i + 1 == parts.size();
    if (last) *folder = cur;
    std::string match;
    bool known = false;
    if (p == "." || p == "..") {
      match = p;
    } else if (!FindEntry(cache, cur, p, &match, &known)) {
      out.folderFound = last && (known || IsDir(cur.empty() ? "." : cur));
      cur = Join(cur, p);
      for (size_t j = i + 1; j < parts.size(); ++j) cur = Join(cur, parts[j]);
      out.path = cur;
      return out;
    }
    if (last) out.folderFound = known || IsDir(cur.empty() ? "." : cur);
    cur = Join(cur, match);
    if (last && known) {
      out.path = cur;
      out.found = true;
      return out;
    }
  }
  out.path = cur;
  out.found = Exists(cur);
  if (parts.empty()) out.folderFound = out.found;
  return out;
}

std::string FileKey(const std::string& baseDir, std::string_view name) {
  std::string key = baseDir;
  key += '\0';
  key += name;
  return key;
}
}  // namespace

const std::string* KnownDosName(const std::string& baseDir, std::string_view name, DosNameCache& cache) {
  return cache.KnownFile(FileKey(baseDir, name));
}

void RememberDosName(const std::string& baseDir, std::string_view name, const std::string& path,
                     DosNameCache& cache) {
  cache.RememberFile(FileKey(baseDir, name), path);
}

void ForgetDosName(const std::string& baseDir, std::string_view name, DosNameCache& cache) {
  cache.ForgetFile(FileKey(baseDir, name));
}

namespace {
std::string Start(const std::string& baseDir, std::string_view name) {
  const bool rooted = !name.empty() && (name[0] == '\\' || name[0] == '/');
  return rooted ? "/" : baseDir;
}

std::string Joined(std::string path, const std::vector<std::string>& parts, size_t count) {
  for (size_t i = 0; i < count; ++i) path = Join(path, parts[i]);
  return path;
}
}  // namespace

std::string WrittenDosPath(const std::string& baseDir, std::string_view name) {
  const std::vector<std::string> parts = SplitComponents(name);
  return Joined(Start(baseDir, name), parts, parts.size());
}

// The folder part of a name resolved before is taken as it was found then,
// and the last component looked up in it; should that folder be gone, the
// whole name is resolved afresh. A name of several folders met for the first
// time is looked at once as written (where it usually is) before folder by
// folder: when it is there, every folder on the way is there as written, and
// the written case wins.
DosName ResolveDosName(const std::string& baseDir, std::string_view name, DosNameCache* cache) {
  const std::vector<std::string> parts = SplitComponents(name);
  const std::string start = Start(baseDir, name);
  std::string folder;
  if (parts.size() < 2) return ResolveFrom(start, parts, 0, cache, &folder);
  std::string key = start;
  for (size_t i = 0; i + 1 < parts.size(); ++i) key += '\n' + parts[i];
  if (const std::string* known = cache ? cache->KnownFolder(key) : nullptr) {
    DosName r = ResolveFrom(*known, parts, parts.size() - 1, cache, &folder);
    if (r.found || r.folderFound) return r;
    cache->ForgetFolder(key);
  }
  const std::string written = Joined(start, parts, parts.size());
  if (Exists(written)) {
    if (cache) cache->RememberFolder(key, Joined(start, parts, parts.size() - 1));
    return DosName{written, true, true};
  }
  DosName r = ResolveFrom(start, parts, 0, cache, &folder);
  if (cache && r.folderFound) cache->RememberFolder(key, folder);
  return r;
}

}  // namespace kiv::platform
