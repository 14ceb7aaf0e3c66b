#include "platform/DosFiles.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/DosNames.h"
#include "platform/FileModes.h"
#include "platform/LockWait.h"

namespace kiv::platform {
namespace {

// An errno from naming or opening a file, as DOS reports it.
int OpenError(int err, const DosName& n) {
  switch (err) {
    case ENOENT:
      return n.folderFound ? doserr::kFileNotFound : doserr::kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return doserr::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return doserr::kTooManyOpenFiles;
    case EEXIST:
      return doserr::kFileExists;
    default:  // EACCES, EPERM, EROFS, EISDIR, ETXTBSY, ...
      return doserr::kAccessDenied;
  }
}

// An open that must not follow a link: a link under the name is refused
// by name, not taken for a loop in the folders above it.
int WriteOpenError(int err, const DosName& n) {
  if (err == ELOOP && IsLink(n.path)) return doserr::kLinkRefused;
  return OpenError(err, n);
}

int NameError(const DosName& n) {
  return n.folderFound ? doserr::kFileNotFound : doserr::kPathNotFound;
}

// Whole-file lock that belongs to this open, not to the process. A file
// system without such locks still lets the bar run, unprotected (*held is
// then false).
int LockWhole(int fd, short type, bool* held = nullptr) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  if (held) *held = false;
  while (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return doserr::kAccessDenied;
    return doserr::kOk;
  }
  if (held) *held = true;
  return doserr::kOk;
}

int OpenFd(const std::string& path, int flags, int* fd) {
  do {
    *fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
  } while (*fd < 0 && errno == EINTR);
  return *fd < 0 ? errno : 0;
}


}  // namespace

LinuxDosFiles::LinuxDosFiles(std::string baseDir) : base_(std::move(baseDir)) {}

LinuxDosFiles::~LinuxDosFiles() {
  for (const Slot& s : slots_)
    if (s.fd >= 0) ::close(s.fd);
}

int LinuxDosFiles::Adopt(int fd, int* handle, int64_t size) {
  size_t i = 0;
  while (i < slots_.size() && slots_[i].fd >= 0) ++i;
  if (i == slots_.size()) slots_.emplace_back();
  slots_[i] = Slot{fd, 0, size};
  *handle = kFirstHandle + static_cast<int>(i);
  return doserr::kOk;
}

// The DOS error of a failed open for writing; a refused link is told.
int LinuxDosFiles::Refused(int err, const DosName& n) {
  const int e = WriteOpenError(err, n);
  if (e == doserr::kLinkRefused && tellRefused_) tellRefused_(n.path);
  return e;
}

LinuxDosFiles::Slot* LinuxDosFiles::Find(int handle) {
  const long i = static_cast<long>(handle) - kFirstHandle;
  if (i < 0 || i >= static_cast<long>(slots_.size())) return nullptr;
  Slot* s = &slots_[static_cast<size_t>(i)];
  return s->fd >= 0 ? s : nullptr;
}

// Opens the path; *gone says it was not there (to be looked up by name).
int LinuxDosFiles::OpenAt(const std::string& path, int flags, int* fd, bool* gone) {
  const int err = OpenFd(path, flags, fd);
  *gone = err == ENOENT || err == ENOTDIR;
  return err;
}

int LinuxDosFiles::Open(std::string_view name, uint8_t mode, int* handle) {
  *handle = -1;
  const int access = mode & 0x07;
  const int sharing = (mode >> 4) & 0x07;
  if (access > openmode::kReadWrite || sharing > 4 || (mode & 0x08)) return doserr::kInvalidAccessCode;
  if (name.empty()) return doserr::kFileNotFound;
  int flags = access == openmode::kRead ? O_RDONLY : access == openmode::kWrite ? O_WRONLY : O_RDWR;
  if (access != openmode::kRead) flags |= O_NOFOLLOW;
  // A file opened before is opened where it was found, any other first as
  // written (where resolving would find it, when it is there): no look at
  // the folder. Only a name not there is looked up folder by folder.
  const std::string* known = KnownDosName(base_, name, names_);
  DosName n{known ? *known : WrittenDosPath(base_, name), true, true};
  int fd;
  bool gone = false;
  int err = OpenAt(n.path, flags, &fd, &gone);
  if (gone) {
    ForgetDosName(base_, name, names_);
    n = ResolveDosName(base_, name, &names_);
    if (!n.found) return NameError(n);
    err = OpenFd(n.path, flags, &fd);
  }
  if (err) return Refused(err, n);
  RememberDosName(base_, name, n.path, names_);
  bool held = false;
  if (int e = LockWhole(fd, access == openmode::kRead ? F_RDLCK : F_WRLCK, &held)) {
    ::close(fd);
    return e;
  }
  // The size is taken under the lock, so that no writer's change slips in.
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return doserr::kAccessDenied;
  }
  return Adopt(fd, handle, access == openmode::kRead && held ? st.st_size : -1);
}

// Makes the file, or opens it when it is there and `exclusive` is false;
// never through a link. Answers an errno (0 = done).
int LinuxDosFiles::CreateAt(const DosName& n, bool exclusive, int* fd) {
  for (int tries = 0; tries < 8; ++tries) {
    int err = OpenFd(n.path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, fd);
    if (err == 0) {
      ShareLikeFolder(*fd, n.path);
      return 0;
    }
    if (err != EEXIST || exclusive) return err;
    err = OpenFd(n.path, O_RDWR | O_NOFOLLOW, fd);
    if (err != ENOENT) return err;  // deleted meanwhile: make it again
  }
  return EEXIST;
}

int LinuxDosFiles::Create(std::string_view name, int* handle) {
  *handle = -1;
  if (name.empty()) return doserr::kFileNotFound;
  DosName n = ResolveDosName(base_, name, &names_);
  if (!n.found && !n.folderFound) return doserr::kPathNotFound;
  int fd;
  // No O_TRUNC: the contents go only once the lock says nobody else has the file.
  if (int err = CreateAt(n, false, &fd)) return Refused(err, n);
  if (int e = LockWhole(fd, F_WRLCK)) {
    ::close(fd);
    return e;
  }
  if (::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return doserr::kAccessDenied;
  }
  return Adopt(fd, handle);
}

int LinuxDosFiles::CreateNew(std::string_view name, int* handle) {
  *handle = -1;
  if (name.empty()) return doserr::kFileNotFound;
  DosName n = ResolveDosName(base_, name, &names_);
  if (n.found) return doserr::kFileExists;
  if (!n.folderFound) return doserr::kPathNotFound;
  int fd;
  // O_EXCL also refuses a symbolic link in the name's place, dangling or not.
  if (int err = CreateAt(n, true, &fd)) return Refused(err, n);
  if (int e = LockWhole(fd, F_WRLCK)) {
    ::close(fd);
    return e;
  }
  return Adopt(fd, handle);
}

int LinuxDosFiles::CreateTemp(std::string_view like, std::string* made, int* handle) {
  *handle = -1;
  made->clear();
  const size_t cut = like.find_last_of("\\/");
  const std::string folder(like.substr(0, cut == std::string_view::npos ? 0 : cut + 1));
  const std::string_view last = like.substr(folder.size());
  const size_t dot = last.rfind('.');
  const std::string stem(last.substr(0, dot)), ext(dot == std::string_view::npos ? "" : last.substr(dot));
  for (int tries = 0; tries < 100; ++tries) {
    const std::string name = std::string(folder).append(stem).append("-").append(UniquePart(++tempCount_)).append(ext);
    const int e = CreateNew(name, handle);
    if (e == doserr::kFileExists) continue;
    if (e == doserr::kOk) *made = name;
    return e;
  }
  return doserr::kFileExists;
}

int LinuxDosFiles::Lock(std::string_view name, int waitMs, int* handle, std::string* reason) {
  *handle = -1;
  reason->clear();
  DosName n = ResolveDosName(base_, name, &names_);
  if (!n.found && !n.folderFound) {
    *reason = "its folder is missing";
    return doserr::kPathNotFound;
  }
  int fd;
  if (int err = CreateAt(n, false, &fd)) {
    const int e = Refused(err, n);
    *reason = e == doserr::kLinkRefused ? "it is a symbolic link" : std::strerror(err);
    return e;
  }
  int e = LockWhole(fd, F_WRLCK);
  if (e == doserr::kAccessDenied && waitMs > 0) e = WaitForWholeLock(fd, waitMs);
  if (e != doserr::kOk) {
    ::close(fd);
    return e;  // another open kept it: the reason stays empty
  }
  return Adopt(fd, handle);
}

int LinuxDosFiles::Read(int handle, void* buf, size_t n, size_t* got) {
  *got = 0;
  Slot* s = Find(handle);
  if (!s) return doserr::kInvalidHandle;
  // Past the end of a file of known size there is nothing to ask for.
  if (s->size >= 0) n = static_cast<size_t>(std::clamp<int64_t>(s->size - s->position, 0, static_cast<int64_t>(n)));
  auto* p = static_cast<uint8_t*>(buf);
  while (*got < n) {
    ssize_t r = ::pread(s->fd, p + *got, n - *got, static_cast<off_t>(s->position));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return errno == EIO ? doserr::kDiskRead : doserr::kAccessDenied;
    if (r == 0) break;
    *got += static_cast<size_t>(r);
    s->position += r;
    // A file gives less than asked only at its end: no second read to hear it.
    if (static_cast<size_t>(r) < n - (*got - static_cast<size_t>(r))) break;
  }
  return doserr::kOk;
}

int LinuxDosFiles::Write(int handle, const void* buf, size_t n, size_t* written) {
  *written = 0;
  Slot* s = Find(handle);
  if (!s) return doserr::kInvalidHandle;
  const auto* p = static_cast<const uint8_t*>(buf);
  while (*written < n) {
    ssize_t r = ::pwrite(s->fd, p + *written, n - *written, static_cast<off_t>(s->position));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && (errno == EBADF || errno == EACCES || errno == EPERM)) return doserr::kAccessDenied;
    if (r <= 0) return doserr::kDiskWrite;  // ENOSPC, EDQUOT, EFBIG, EIO
    *written += static_cast<size_t>(r);
    s->position += r;
  }
  return doserr::kOk;
}

int LinuxDosFiles::Seek(int handle, int64_t position) {
  Slot* s = Find(handle);
  if (!s) return doserr::kInvalidHandle;
  if (position < 0) return doserr::kInvalidFunction;
  s->position = position;
  return doserr::kOk;
}

int LinuxDosFiles::Tell(int handle, int64_t* position) {
  Slot* s = Find(handle);
  if (!s) return doserr::kInvalidHandle;
  *position = s->position;
  return doserr::kOk;
}

int LinuxDosFiles::Size(int handle, int64_t* size) {
  Slot* s = Find(handle);
  if (!s) return doserr::kInvalidHandle;
  if (s->size >= 0) {
    *size = s->size;
    return doserr::kOk;
  }
  struct stat st;
  if (::fstat(s->fd, &st) != 0) return doserr::kAccessDenied;
  *size = st.st_size;
  return doserr::kOk;
}

int LinuxDosFiles::Sync(int handle) {
  Slot* s = Find(handle);
  if (!s) return doserr::kInvalidHandle;
  if (::fsync(s->fd) != 0 && errno != EINVAL && errno != EROFS) return doserr::kDiskWrite;
  return doserr::kOk;
}

int LinuxDosFiles::Close(int handle) {
  Slot* s = Find(handle);
  if (!s) return doserr::kInvalidHandle;
  const int fd = s->fd;
  *s = Slot{};
  // Closing the only reference to the open also drops its lock.
  ::close(fd);
  return doserr::kOk;
}

int LinuxDosFiles::Rename(std::string_view from, std::string_view to) {
  DosName src = ResolveDosName(base_, from, &names_);
  if (!src.found) return NameError(src);
  DosName dst = ResolveDosName(base_, to, &names_);
  if (!dst.found && !dst.folderFound) return doserr::kPathNotFound;
  if (::rename(src.path.c_str(), dst.path.c_str()) == 0) return doserr::kOk;
  if (errno == EXDEV) return doserr::kNotSameDevice;
  return OpenError(errno, dst);
}

int LinuxDosFiles::Delete(std::string_view name) {
  DosName n = ResolveDosName(base_, name, &names_);
  if (!n.found) return NameError(n);
  struct stat st;
  if (::lstat(n.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return doserr::kAccessDenied;
  if (::unlink(n.path.c_str()) != 0) return OpenError(errno, n);
  return doserr::kOk;
}

int LinuxDosFiles::MakeDir(std::string_view name) {
  DosName n = ResolveDosName(base_, name, &names_);
  if (n.found) return doserr::kAccessDenied;
  if (!n.folderFound) return doserr::kPathNotFound;
  if (::mkdir(n.path.c_str(), 0777) != 0) return OpenError(errno, n);
  // A folder made in the shared bar folder is shared the same way (its
  // setgid bit, inherited from the folder, is kept).
  const int fd = ::open(n.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    ShareLikeFolder(fd, n.path);
    ::close(fd);
  }
  return doserr::kOk;
}

bool LinuxDosFiles::Exists(std::string_view name) {
  return !name.empty() && ResolveDosName(base_, name, &names_).found;
}

std::string LinuxDosFiles::Resolve(std::string_view name) { return ResolveDosName(base_, name, &names_).path; }

namespace {

// The program file as started: the name execve was given, made absolute
// with its links resolved. Cheaper than /proc/self/exe, whose first reading
// costs a fresh process tens of microseconds.
std::string StartedProgram() {
  const auto* name = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  char buf[PATH_MAX];
  if (name != nullptr && std::strchr(name, '/') != nullptr && ::realpath(name, buf) != nullptr) return buf;
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

}  // namespace

std::string ProgramDir() {
  const std::string path = StartedProgram();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace kiv::platform
