/*
 * Reads files through DosFiles handles and turns failures into sentences. ReadExact, ReadRecords
 * and ReadText share ReadOpen, which opens with OpenShared, reads and closes; they differ in how
 * much they ask for and what they make of the size. MergeLock gets its handle from the same
 * OpenShared and keeps it until it is destroyed, so its TableFiles must outlive it.
 */
#include "stats/TableFiles.h"

#include "util/ErrorText.h"

namespace kiv::stats {

namespace {

using platform::doserr::kAccessDenied;
using platform::doserr::kFileNotFound;
using platform::doserr::kOk;
using platform::doserr::kPathNotFound;
namespace om = platform::openmode;

constexpr int kWaitMs = 10000;  // as long as the bar waits for a file
constexpr int kPauseMs = 50;

}  // namespace

bool TableFiles::Refuse(const std::string& why) {
  *error_ = why;
  return false;
}

bool TableFiles::Failed(const std::string& name, int error) {
  if (error == kFileNotFound || error == kPathNotFound) return Refuse(name + " is missing");
  if (error == kAccessDenied) return Refuse(name + " is held by another program (or may not be read)");
  return Refuse(name + " cannot be read: " + util::ErrorText(error) + " (error " + std::to_string(error) + ")");
}

int TableFiles::OpenShared(const std::string& name) {
  int h = -1, e = kAccessDenied;
  // Starting as denied lets the first try run. Only the pauses are counted: 200 of 50 ms, so up to
  // 201 tries. Other errors end the wait at once.
  for (int waited = 0; e == kAccessDenied; waited += kPauseMs) {
    e = files_.Open(name, om::kRead | om::kDenyWrite, &h);
    if (e != kAccessDenied || waited >= kWaitMs) break;
    clock_.Sleep(kPauseMs);
  }
  if (e != kOk) {
    Failed(name, e);
    return -1;
  }
  return h;
}

// Reads up to `limit` bytes of an open file in one piece; `size` is the
// file's whole size.
bool TableFiles::ReadOpen(const std::string& name, int64_t limit, std::vector<uint8_t>* into, int64_t* size) {
  const int h = OpenShared(name);
  if (h < 0) return false;
  int e = files_.Size(h, size);
  if (e == kOk) {
    into->resize(static_cast<size_t>(std::min(*size, limit)));
    size_t got = 0;
    e = files_.Read(h, into->data(), into->size(), &got);
    // Fewer bytes than the size promised count as a read error, so no caller gets a half-filled
    // buffer as good.
    if (e == kOk && got != into->size()) e = platform::doserr::kDiskRead;
  }
  // Closed after success and failure alike; e still holds the first error.
  files_.Close(h);
  return e == kOk || Failed(name, e);
}

bool TableFiles::ReadExact(const std::string& name, uint8_t* into, size_t n) {
  std::vector<uint8_t> bytes;
  int64_t size = 0;
  if (!ReadOpen(name, static_cast<int64_t>(n) + 1, &bytes, &size)) return false;
  // This test must come before the copy: bytes can hold n + 1 bytes, one more than the caller's
  // buffer takes.
  if (size != static_cast<int64_t>(n))
    return Refuse(name + " is damaged: it holds " + std::to_string(size) + " bytes, a whole table " +
                  std::to_string(n));
  std::copy(bytes.begin(), bytes.end(), into);
  return true;
}

bool TableFiles::ReadRecords(const std::string& name, size_t recordSize, size_t max, std::vector<uint8_t>* into) {
  int64_t size = 0;
  if (!ReadOpen(name, static_cast<int64_t>(recordSize * max), into, &size)) return false;
  // Whole-number division drops the tail: with records of 100 bytes, 250 bytes become 200.
  // recordSize must not be 0.
  into->resize(into->size() / recordSize * recordSize);
  return true;
}

bool TableFiles::ReadText(const std::string& name, size_t max, std::string* into) {
  std::vector<uint8_t> bytes;
  int64_t size = 0;
  if (!ReadOpen(name, static_cast<int64_t>(max), &bytes, &size)) return false;
  into->assign(bytes.begin(), bytes.end());
  return true;
}

MergeLock::MergeLock(TableFiles& files, const std::string& name) : files_(files) {
  if (!files_.Exists(name)) {
    // Held without a handle: handle_ stays -1 and the destructor closes nothing.
    held_ = true;
    return;
  }
  handle_ = files_.OpenShared(name);
  held_ = handle_ >= 0;
}

MergeLock::~MergeLock() {
  if (handle_ >= 0) files_.Close(handle_);
}

}  // namespace kiv::stats
