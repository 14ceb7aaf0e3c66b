#pragma once
// DOS files with sharing modes, on Linux. Every operation returns a DOS error
// number (0 = done). Names are DOS names: backslashes are folder separators
// and every component is found case-insensitively; a new file is created with
// the name as written. Sharing modes sit on open-file-description locks: read
// access takes a shared lock, write access an exclusive one, and a conflict
// is error 5, also between two opens in one process.
//
// The bar's folder may be shared by the sysop and the BBS's door user: a
// file created in a folder its group may write is group-writable too, and no
// write goes through a symbolic link planted under the name (error 19).
// Reading through a link stays allowed; so do linked folders.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DosNames.h"

namespace kiv::platform {

namespace doserr {
constexpr int kOk = 0;
constexpr int kInvalidFunction = 1;  // e.g. a seek before the start of the file
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidHandle = 6;
constexpr int kInvalidAccessCode = 12;
constexpr int kNotSameDevice = 17;  // a rename between two file systems
constexpr int kLinkRefused = 19;    // the name is a symbolic link: not written through it
constexpr int kFileExists = 80;     // a new file's name is taken
constexpr int kDiskRead = 100;     // the device failed a read
constexpr int kDiskWrite = 101;  // a write that could not be completed (disk full)
}  // namespace doserr

// DOS open-mode byte: bits 0-2 access, bits 4-6 sharing.
namespace openmode {
constexpr uint8_t kRead = 0x00, kWrite = 0x01, kReadWrite = 0x02;
constexpr uint8_t kCompat = 0x00, kDenyAll = 0x10, kDenyWrite = 0x20, kDenyRead = 0x30,
                  kDenyNone = 0x40;
}  // namespace openmode

class DosFiles {
 public:
  virtual ~DosFiles() = default;
  virtual int Open(std::string_view name, uint8_t mode, int* handle) = 0;
  // Creates or truncates; the handle is open for reading and writing.
  virtual int Create(std::string_view name, int* handle) = 0;
  // Creates a file that must not exist yet (80 when it does; a symbolic link
  // of that name counts as existing), open for reading and writing: a
  // temporary file of one writer's own.
  virtual int CreateNew(std::string_view name, int* handle) = 0;
  // Creates a fresh file of a unique name beside `like` (the same folder and
  // extension), exclusively; *made is its name, for the rename or delete.
  virtual int CreateTemp(std::string_view like, std::string* made, int* handle) = 0;
  // Opens the lock file `name` (made when missing) and takes its exclusive
  // lock, waiting up to waitMs milliseconds of real time while another open
  // holds it (0: no wait). 5 means only that another open kept the lock; any
  // other failure comes at once, with the system's reason in *reason.
  virtual int Lock(std::string_view name, int waitMs, int* handle, std::string* reason) = 0;
  virtual int Read(int handle, void* buf, size_t n, size_t* got) = 0;
  virtual int Write(int handle, const void* buf, size_t n, size_t* written) = 0;
  virtual int Seek(int handle, int64_t position) = 0;
  virtual int Tell(int handle, int64_t* position) = 0;
  virtual int Size(int handle, int64_t* size) = 0;
  // Makes written data durable (before a rename over an old file).
  virtual int Sync(int handle) = 0;
  virtual int Close(int handle) = 0;
  // Replaces an existing target (whatever its case), so a file rewritten
  // through a temporary one is never missing.
  virtual int Rename(std::string_view from, std::string_view to) = 0;
  virtual int Delete(std::string_view name) = 0;
  virtual int MakeDir(std::string_view name) = 0;
  // True for an existing file or folder.
  virtual bool Exists(std::string_view name) = 0;
  // The Linux path a DOS name stands for (an existing file's real case).
  virtual std::string Resolve(std::string_view name) = 0;
};

// DosFiles on the Linux file system; relative names start at baseDir. Handles
// are small numbers from 5 up (0-4 are DOS's standard devices) and belong to
// this object; the destructor closes what is still open. Each handle keeps
// its own position (reads and writes say where), and a handle open for
// reading under its shared lock knows its size: no writer can change it
// while the lock holds, so no read past the end is asked of the system.
class LinuxDosFiles final : public DosFiles {
 public:
  explicit LinuxDosFiles(std::string baseDir = ".");
  ~LinuxDosFiles() override;
  // The handle table owns its descriptors: one copy would close the other's.
  LinuxDosFiles(const LinuxDosFiles&) = delete;
  LinuxDosFiles& operator=(const LinuxDosFiles&) = delete;
  int Open(std::string_view name, uint8_t mode, int* handle) override;
  int Create(std::string_view name, int* handle) override;
  int CreateNew(std::string_view name, int* handle) override;
  int CreateTemp(std::string_view like, std::string* made, int* handle) override;
  int Lock(std::string_view name, int waitMs, int* handle, std::string* reason) override;
  int Read(int handle, void* buf, size_t n, size_t* got) override;
  int Write(int handle, const void* buf, size_t n, size_t* written) override;
  int Seek(int handle, int64_t position) override;
  int Tell(int handle, int64_t* position) override;
  int Size(int handle, int64_t* size) override;
  int Sync(int handle) override;
  int Close(int handle) override;
  int Rename(std::string_view from, std::string_view to) override;
  int Delete(std::string_view name) override;
  int MakeDir(std::string_view name) override;
  bool Exists(std::string_view name) override;
  std::string Resolve(std::string_view name) override;
  // Told the path of every link a write refuses, for the sysop to mend.
  void OnLinkRefused(std::function<void(const std::string&)> tell) { tellRefused_ = std::move(tell); }
  static constexpr int kFirstHandle = 5;

 private:
  struct Slot {
    int fd = -1;  // -1 is a free slot
    int64_t position = 0;
    int64_t size = -1;  // known while the shared lock holds; -1 otherwise
  };
  int Adopt(int fd, int* handle, int64_t size = -1);
  Slot* Find(int handle);
  int OpenAt(const std::string& path, int flags, int* fd, bool* gone);
  int CreateAt(const DosName& n, bool exclusive, int* fd);
  int Refused(int err, const DosName& n);

  std::string base_;
  DosNameCache names_;
  std::vector<Slot> slots_;  // index = handle - kFirstHandle
  uint64_t tempCount_ = 0;
  std::function<void(const std::string&)> tellRefused_;
};

// DOS version reported to the kit (main, minor): a DOS with file sharing.
struct DosVersion {
  int major = 7, minor = 10;
};

// The folder that holds the running program file.
std::string ProgramDir();

}  // namespace kiv::platform
