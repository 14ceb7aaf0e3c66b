#pragma once
// kivstat's reads of the bar's and the host's files: each file opened for
// reading, read whole in one piece and closed, waited for while another
// node holds it, and every failure put into one clear sentence that names
// the file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DosFiles.h"

namespace kiv::stats {

class TableFiles {
 public:
  TableFiles(platform::DosFiles& files, platform::Clock& clock, std::string* error)
      : files_(files), clock_(clock), error_(error) {}

  // Exactly n bytes: a file of any other size is damaged.
  bool ReadExact(const std::string& name, uint8_t* into, size_t n);
  template <size_t N>
  bool ReadExact(const std::string& name, std::array<uint8_t, N>& into) {
    return ReadExact(name, into.data(), N);
  }
  // Up to `max` whole records; a cut-off record at the end is left out.
  bool ReadRecords(const std::string& name, size_t recordSize, size_t max, std::vector<uint8_t>* into);
  // The first `max` bytes of a text file.
  bool ReadText(const std::string& name, size_t max, std::string* into);

  // Opens for reading (a shared lock), waiting up to ten seconds while a
  // writer holds the file. -1 after saying why.
  int OpenShared(const std::string& name);
  void Close(int handle) { files_.Close(handle); }
  bool Exists(const std::string& name) { return files_.Exists(name); }
  // Says why and answers false.
  bool Refuse(const std::string& why);

 private:
  bool Failed(const std::string& name, int error);
  bool ReadOpen(const std::string& name, int64_t limit, std::vector<uint8_t>* into, int64_t* size);

  platform::DosFiles& files_;
  platform::Clock& clock_;
  std::string* error_;
};

// The bar's merge lock (kivplay.lck), held shared for as long as it lives:
// no node can be halfway through rewriting the tables meanwhile. A bar
// that has never merged has no lock file, and then nothing is held.
class MergeLock {
 public:
  MergeLock(TableFiles& files, const std::string& name);
  ~MergeLock();
  MergeLock(const MergeLock&) = delete;
  MergeLock& operator=(const MergeLock&) = delete;
  bool Held() const { return held_; }

 private:
  TableFiles& files_;
  int handle_ = -1;
  bool held_ = false;
};

}  // namespace kiv::stats
