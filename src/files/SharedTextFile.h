#pragma once
// A text file opened with sharing, so that several nodes can read mail, logs
// and the bar's texts at once and append to them without losing a line.
// Lines are written with CR LF; reading accepts CR LF, LF alone and CR alone,
// and a Ctrl-Z ends the text. Every operation returns an I/O result number:
// 0, a DOS error, or 100 (read), 101 (write), 102 (not assigned), 103 (not
// open), 104 (not open for input), 105 (not open for output).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv::files {

class SharedFiles;

class SharedTextFile {
 public:
  explicit SharedTextFile(SharedFiles& shared) : shared_(shared) {}
  ~SharedTextFile();
  SharedTextFile(const SharedTextFile&) = delete;
  SharedTextFile& operator=(const SharedTextFile&) = delete;

  // Names the file; closed, empty buffer. Closes a file still open.
  void AssignShared(std::string_view name);

  int OpenForReading();  // shared with other readers and writers
  int Create();          // existing contents are lost
  int Append();          // created when missing; writes start at a Ctrl-Z end mark

  // Reads one line without its line end. A line longer than 255 characters
  // is cut there and the rest of it skipped.
  int ReadLine(std::string* line);
  // Reads one character as it stands in the file, line ends included; *c is
  // -1 at the end of the text. An LF that completes a CR ended by ReadLine
  // is not handed out again.
  int ReadChar(int* c);
  int WriteLine(std::string_view line);
  int Write(std::string_view text);
  // True at the end of the text (also at a Ctrl-Z), after a read error, and
  // for a file that is not open for reading.
  bool Eof();
  int Close();

  bool IsOpen() const { return handle_ >= 0; }
  const std::string& Name() const { return name_; }

 private:
  enum class State { Unassigned, Closed, Input, Output };
  static constexpr size_t kBufferSize = 128;

  int Open(State state);
  int SeekEndOfText();
  int Fill();
  int Flush();
  // The next character of input, or -1 at the end of the text.
  int Peek();

  SharedFiles& shared_;
  std::string name_;
  State state_ = State::Unassigned;
  int handle_ = -1;
  std::array<char, kBufferSize> buffer_{};
  size_t pos_ = 0, end_ = 0;
  bool skipLineFeed_ = false;  // a CR ended the last line; an LF after it belongs to it
  bool atEnd_ = false;         // end of file or a Ctrl-Z was met
  int lastError_ = 0;          // a read error, kept for the next read
};

}  // namespace kiv::files
