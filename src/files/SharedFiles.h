#pragma once
// Multi-node file access. Every open names an access and sharing mode; when
// another node holds a record file (DOS error 5, "access denied") the open or
// the record transfer is tried again every half second for ten seconds.
//
// How a host-data loader uses it:
//
//   RecordFile f;
//   int r = files.OpenRecordFile(f, "TRADER.DAT", sizeof rec, kReadDenyWrite);
//   if (r == 5)  -> still refused after 10 s: the file is not open (run-time error 103)
//   if (r != 0)  -> the loader's own message for a missing file, then Halt
//   r = files.ReadRecord(f, index, &rec);   // or WriteRecord
//   if (r != 0)  -> the loader's transfer error (5 here means refused for 10 s)
//   files.CloseRecordFile(f);
//
// Every function returns a DOS or I/O error number (0 = done) and ends
// nothing itself; only RetryIO reports (through the reporter it was given)
// and ends the program.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace kiv::files {

// The five named sharing modes of SetShareMode.
constexpr int kReadDenyWrite = 0;
constexpr int kWriteDenyAll = 1;
constexpr int kReadWriteCompat = 2;
constexpr int kReadDenyNone = 3;
constexpr int kWriteDenyNone = 4;

// A file of fixed-size records, open for one operation.
struct RecordFile {
  int handle = -1;
  size_t recordSize = 0;
  std::string name;
  bool IsOpen() const { return handle >= 0; }
};

// Where RetryIO shows its error before the end: the caller's and the sysop's
// screens once the output stands, the bare local screen before that.
class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;
  // A coded line; it starts on a line of its own.
  virtual void ShowError(std::string_view coded) = 0;
};

// The bare local screen: the line without its colour codes.
class ScreenReporter final : public ErrorReporter {
 public:
  explicit ScreenReporter(platform::TextScreen& screen) : screen_(screen) {}
  void ShowError(std::string_view coded) override;

 private:
  platform::TextScreen& screen_;
};

class SharedFiles {
 public:
  SharedFiles(const platform::Platform& pf, ErrorReporter& reporter);

  // Sets the open mode of the next open from one of the five named modes;
  // any other number leaves it as it is. Before DOS 3 there are no sharing
  // bits, only the access bits.
  void SetShareMode(int mode);
  // The DOS open-mode byte the next open uses.
  uint8_t ShareMode() const { return openMode_; }

  // Seconds since midnight, to the hundredth.
  double SecondsOfDay();
  // True when at least `seconds` whole seconds have passed since `start` (a
  // SecondsOfDay value), also when midnight lies between.
  bool TimedOut(double start, int seconds);

  // The retry step around one I/O operation. timeout 0 starts the clock
  // (false); error 0 is done (true); any other error pauses a little and
  // answers false (try again) until more than `timeout` hundredths have
  // passed, then reports the error on screen and in ERROR.LOG and halts
  // with exit code 0.
  bool RetryIO(int32_t timeout, int32_t error, std::string_view name);

  // Opens `name` as records of `recordSize` bytes with one of the named
  // modes, trying again while it is refused (5), for 10 s. Other errors come
  // back at once (2 for a missing file). The mode returns to ReadWriteCompat.
  int OpenRecordFile(RecordFile& f, std::string_view name, size_t recordSize, int mode);
  // Reads or writes record `index` (from 0) whole, with the same retry on
  // 5. A record the file does not hold in full is a read error (100); a
  // write that is cut short is a write error (101).
  int ReadRecord(RecordFile& f, int64_t index, void* record);
  // Reads `count` records from `index` on in one transfer; a short read is 100.
  int ReadRecords(RecordFile& f, int64_t index, int64_t count, void* records);
  int WriteRecord(RecordFile& f, int64_t index, const void* record);
  // The number of whole records in the file.
  int RecordCount(RecordFile& f, int64_t* count);
  int CloseRecordFile(RecordFile& f);

  // Repeats `transfer` while it answers 5 and 10 s have not passed, pausing
  // half a second after each refusal; returns its last answer.
  int RetryWhileRefused(const std::function<int()>& transfer);

  platform::DosFiles& Dos() { return pf_.files; }
  platform::Clock& Clock() { return pf_.clock; }

 private:
  void ReportAndHalt(int32_t error, std::string_view name);

  platform::Platform pf_;
  ErrorReporter& reporter_;
  uint8_t openMode_;
  int32_t retryStart_ = 0;  // hundredths since midnight
};

}  // namespace kiv::files
