/*
 * Reads and writes fixed-size records in files that several nodes share, trying again for about
 * ten seconds while access is refused. OpenRecordFile fills in the RecordFile that the other calls
 * need; on one that is not open they return 103. Records are numbered from 0, and the number times
 * the record size gives the file position. The mode used for opening is state of the object, set
 * for one open and then put back to its default.
 */
#include "files/SharedFiles.h"


#include "util/Timing.h"

namespace kiv::files {

namespace po = platform::openmode;

namespace {

constexpr int kRefused = platform::doserr::kAccessDenied;
constexpr int kRetrySeconds = 10;
constexpr int kRefusedPauseMs = 500;

// The same access with and without the sharing bits; SetShareMode picks the plain form when the
// DOS version is below 3.
struct ModeBytes {
  uint8_t withSharing;
  uint8_t accessOnly;
};

// Indexed by the share mode, so the rows must stay in the order of the mode constants named beside
// them.
constexpr ModeBytes kModes[] = {
    {po::kRead | po::kDenyWrite, po::kRead},       // ReadDenyWrite
    {po::kWrite | po::kDenyAll, po::kWrite},       // WriteDenyAll
    {po::kReadWrite | po::kCompat, po::kReadWrite},  // ReadWriteCompat
    {po::kRead | po::kDenyNone, po::kRead},        // ReadDenyNone
    {po::kWrite | po::kDenyNone, po::kWrite},      // WriteDenyNone
};

// Nearest hundredth, halves away from zero, without the maths library: the
// door would map all of it for this one rounding.
int64_t ToHundredths(double seconds) {
  const double x = seconds * 100.0;
  // The cast cuts towards zero and the remainder decides the rounding: 0.126 s is 12.6, cut to 12
  // with 0.6 left, giving 13; -0.126 s gives -13.
  const auto whole = static_cast<int64_t>(x);
  const double rest = x - static_cast<double>(whole);
  if (rest >= 0.5) return whole + 1;
  if (rest <= -0.5) return whole - 1;
  return whole;
}

}  // namespace

SharedFiles::SharedFiles(const platform::Platform& pf, ErrorReporter& reporter)
    : pf_(pf), reporter_(reporter), openMode_(kModes[kReadWriteCompat].withSharing) {}

void SharedFiles::SetShareMode(int mode) {
  // A mode outside the table leaves the current one in force.
  if (mode < kReadDenyWrite || mode > kWriteDenyNone) return;
  const ModeBytes& m = kModes[mode];
  openMode_ = pf_.dosVersion.major >= 3 ? m.withSharing : m.accessOnly;
}

double SharedFiles::SecondsOfDay() {
  platform::TimeOfDay t = pf_.clock.Now();
  return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredth / 100.0;
}

bool SharedFiles::TimedOut(double start, int seconds) {
  // Whole hundredths, so that rounding of the real numbers cannot cut a
  // second short.
  int64_t now = ToHundredths(SecondsOfDay());
  int64_t from = ToHundredths(start);
  // A clock reading below the start means midnight has passed. From 23:59:58 (8,639,800) to
  // 00:00:03 (300) the start becomes -200, and the difference is the true 500 hundredths.
  if (now < from) from -= int64_t{util::kHundredthsPerDay};
  return now - from >= int64_t{seconds} * 100;
}

// The transfer runs at least once and may run many times, so it must be repeatable from its
// beginning. Only a refusal is retried; success and every other error return at once. When time is
// up the caller gets the refusal itself.
int SharedFiles::RetryWhileRefused(const std::function<int()>& transfer) {
  double start = SecondsOfDay();
  for (;;) {
    int r = transfer();
    if (r != kRefused) return r;
    pf_.clock.Sleep(kRefusedPauseMs);
    if (TimedOut(start, kRetrySeconds)) return r;
  }
}

int SharedFiles::OpenRecordFile(RecordFile& f, std::string_view name, size_t recordSize, int mode) {
  // Overwrites whatever the record held, including an open handle, so a file must be closed before
  // its RecordFile is used again.
  f = RecordFile{-1, recordSize, std::string(name)};
  SetShareMode(mode);
  uint8_t openMode = openMode_;
  int r = RetryWhileRefused([&] { return pf_.files.Open(f.name, openMode, &f.handle); });
  if (r != 0) f.handle = -1;
  // Put back whether or not the open succeeded, so this file's mode does not carry over to a later
  // open.
  SetShareMode(kReadWriteCompat);
  return r;
}

int SharedFiles::ReadRecord(RecordFile& f, int64_t index, void* record) {
  return ReadRecords(f, index, 1, record);
}

int SharedFiles::ReadRecords(RecordFile& f, int64_t index, int64_t count, void* records) {
  if (!f.IsOpen()) return 103;
  platform::DosFiles& files = pf_.files;
  const size_t bytes = static_cast<size_t>(count) * f.recordSize;
  return RetryWhileRefused([&] {
    // The seek belongs inside the retried step, so each try starts at the right position whatever
    // the last one did to it.
    int r = files.Seek(f.handle, index * static_cast<int64_t>(f.recordSize));
    if (r != 0) return r;
    size_t got = 0;
    r = files.Read(f.handle, records, bytes, &got);
    // Fewer bytes than asked for, as at the end of the file, become error 100; the buffer may then
    // be partly filled.
    if (r == 0 && got != bytes) r = 100;
    return r;
  });
}

int SharedFiles::WriteRecord(RecordFile& f, int64_t index, const void* record) {
  if (!f.IsOpen()) return 103;
  platform::DosFiles& files = pf_.files;
  return RetryWhileRefused([&] {
    int r = files.Seek(f.handle, index * static_cast<int64_t>(f.recordSize));
    if (r != 0) return r;
    size_t written = 0;
    r = files.Write(f.handle, record, f.recordSize, &written);
    if (r == 0 && written != f.recordSize) r = platform::doserr::kDiskWrite;
    return r;
  });
}

int SharedFiles::RecordCount(RecordFile& f, int64_t* count) {
  *count = 0;
  if (!f.IsOpen()) return 103;
  int64_t size = 0;
  int r = pf_.files.Size(f.handle, &size);
  // An incomplete record at the end is not counted: 250 bytes in records of 100 give 2.
  if (r == 0 && f.recordSize > 0) *count = size / static_cast<int64_t>(f.recordSize);
  return r;
}

int SharedFiles::CloseRecordFile(RecordFile& f) {
  if (!f.IsOpen()) return 103;
  int r = pf_.files.Close(f.handle);
  // Cleared even when the close fails, so the same handle is never closed twice; a second call
  // returns 103.
  f.handle = -1;
  return r;
}

}  // namespace kiv::files
