/*
 * Moves text through a single 128-byte block between the caller and a DOS handle. Reading goes
 * character by character through Peek, which refills the block with Fill and stops at a Ctrl-Z;
 * writing gathers characters in the same block, and Flush hands it on when it is full or the file
 * closes. AssignShared must name the file before an open. Both directions share pos_ and end_, so
 * an open sets them to 0, and it puts the common open mode back to ReadWriteCompat for whoever
 * opens next.
 */
#include "files/SharedTextFile.h"

#include "files/SharedFiles.h"
#include "util/Text.h"

namespace kiv::files {

namespace {
constexpr char kEndOfText = 26;  // Ctrl-Z
constexpr int kWriteError = 101;
constexpr int kNotAssigned = 102;
constexpr int kNotOpen = 103;
constexpr int kNotForInput = 104;
constexpr int kNotForOutput = 105;
}  // namespace

SharedTextFile::~SharedTextFile() {
  // The result of this Close is dropped, so a caller that must know whether the last block was
  // written calls Close itself.
  if (IsOpen()) Close();
}

void SharedTextFile::AssignShared(std::string_view name) {
  // Closing comes first because buffered output still needs the old handle and end_, which are
  // reset below.
  if (IsOpen()) Close();
  name_ = std::string(name);
  state_ = State::Closed;
  handle_ = -1;
  pos_ = end_ = 0;
}

int SharedTextFile::OpenForReading() { return Open(State::Input); }
int SharedTextFile::Create() { return Open(State::Output); }

int SharedTextFile::Append() {
  if (state_ == State::Unassigned) return kNotAssigned;
  if (IsOpen()) Close();
  platform::DosFiles& files = shared_.Dos();
  shared_.SetShareMode(kReadWriteCompat);
  // The handle must read as well as write: SeekEndOfText reads the last block through it before
  // text is added.
  int r = files.Open(name_, shared_.ShareMode(), &handle_);
  // Only a missing file is created: another node holding the file must not
  // cost it its contents.
  if (r == platform::doserr::kFileNotFound) {
    r = files.Create(name_, &handle_);
  } else if (r == 0) {
    r = SeekEndOfText();
    if (r != 0) {
      files.Close(handle_);
      handle_ = -1;
    }
  }
  if (r != 0) handle_ = -1;
  state_ = r == 0 ? State::Output : State::Closed;
  pos_ = end_ = 0;
  shared_.SetShareMode(kReadWriteCompat);
  return r;
}

int SharedTextFile::Open(State state) {
  if (state_ == State::Unassigned) return kNotAssigned;
  if (IsOpen()) Close();
  platform::DosFiles& files = shared_.Dos();
  int r;
  if (state == State::Input) {
    shared_.SetShareMode(kReadDenyNone);
    r = files.Open(name_, shared_.ShareMode(), &handle_);
  } else {
    r = files.Create(name_, &handle_);
  }
  // IsOpen looks only at handle_, so a failed open must leave it negative whatever the call stored
  // there.
  if (r != 0) handle_ = -1;
  state_ = r == 0 ? state : State::Closed;
  pos_ = end_ = 0;
  // Left over from an earlier reading, these would swallow a leading LF or end the new text at
  // once.
  skipLineFeed_ = atEnd_ = false;
  lastError_ = 0;
  shared_.SetShareMode(kReadWriteCompat);
  return r;
}

// Appended text goes over a Ctrl-Z end mark in the last 128-byte block
// rather than after it, where readers would never see it.
int SharedTextFile::SeekEndOfText() {
  platform::DosFiles& files = shared_.Dos();
  int64_t size = 0;
  int r = files.Size(handle_, &size);
  if (r != 0) return r;
  if (size == 0) return files.Seek(handle_, 0);
  // Start of the last block that holds data: size 300 gives 256, and size 256 gives 128, not 256,
  // where nothing would be left to read.
  int64_t p = (size - 1) / kBufferSize * kBufferSize;
  r = files.Seek(handle_, p);
  if (r != 0) return r;
  size_t got = 0;
  r = files.Read(handle_, buffer_.data(), kBufferSize, &got);
  if (r != 0) return r;
  // Stops at the mark or after the last byte. With size 300, a Ctrl-Z at index 10 of the block
  // gives 266; without one, 44 bytes are passed and p is 300 again.
  for (size_t i = 0; i < got && buffer_[i] != kEndOfText; ++i) ++p;
  return files.Seek(handle_, p);
}

int SharedTextFile::Fill() {
  size_t got = 0;
  int r = shared_.Dos().Read(handle_, buffer_.data(), kBufferSize, &got);
  pos_ = 0;
  // After a failed read the block counts as empty, so old bytes are not handed out again.
  end_ = r == 0 ? got : 0;
  return r;
}

int SharedTextFile::Peek() {
  if (atEnd_) return -1;
  if (pos_ == end_) {
    int r = Fill();
    if (r != 0) lastError_ = r;
    if (r != 0 || end_ == 0) {
      // The end is final until the file is opened again; Peek does not go back to DOS after an
      // error or an empty read.
      atEnd_ = true;
      return -1;
    }
  }
  if (buffer_[pos_] == kEndOfText) {
    atEnd_ = true;
    return -1;
  }
  // Without the cast, bytes from 128 up could come out negative and be taken for the end of the
  // text.
  return static_cast<unsigned char>(buffer_[pos_]);
}

int SharedTextFile::ReadLine(std::string* line) {
  line->clear();
  if (state_ != State::Input) return IsOpen() ? kNotForInput : kNotOpen;
  // The LF of a CR LF is dropped at the start of the next read. For "a", CR, LF, "b" the first
  // call stops at the CR and the second skips the LF and returns "b".
  if (skipLineFeed_ && Peek() == '\n') ++pos_;
  skipLineFeed_ = false;
  for (int c = Peek(); c >= 0; c = Peek()) {
    ++pos_;
    if (c == '\r') {
      skipLineFeed_ = true;
      break;
    }
    if (c == '\n') break;
    if (line->size() < util::kMaxText) *line += static_cast<char>(c);
  }
  int r = lastError_;
  // An error is handed over once, along with the text read before it; the next call finds the end
  // of the text and returns 0.
  lastError_ = 0;
  return r;
}

int SharedTextFile::ReadChar(int* c) {
  *c = -1;
  if (state_ != State::Input) return IsOpen() ? kNotForInput : kNotOpen;
  if (skipLineFeed_ && Peek() == '\n') ++pos_;
  skipLineFeed_ = false;
  if (int next = Peek(); next >= 0) {
    ++pos_;
    *c = next;
  }
  int r = lastError_;
  lastError_ = 0;
  return r;
}

bool SharedTextFile::Eof() {
  if (state_ != State::Input) return true;
  // A pending LF is taken here too, otherwise a text ending in CR LF would seem to hold one more
  // line.
  if (skipLineFeed_ && Peek() == '\n') {
    ++pos_;
    skipLineFeed_ = false;
  }
  return Peek() < 0;
}

int SharedTextFile::Write(std::string_view text) {
  if (state_ != State::Output) return IsOpen() ? kNotForOutput : kNotOpen;
  for (char c : text) {
    // There is room for one more character here, since a block that fills up is flushed at once.
    buffer_[end_++] = c;
    if (end_ == kBufferSize) {
      int r = Flush();
      if (r != 0) return r;
    }
  }
  return 0;
}

int SharedTextFile::WriteLine(std::string_view line) {
  int r = Write(line);
  return r != 0 ? r : Write("\r\n");
}

int SharedTextFile::Flush() {
  if (end_ == 0) return 0;
  size_t written = 0;
  int r = shared_.Dos().Write(handle_, buffer_.data(), end_, &written);
  // DOS can accept fewer bytes than asked without an error, as on a full disk.
  if (r == 0 && written != end_) r = kWriteError;
  // The block is emptied even after a failure, so its text is gone and Close does not write it a
  // second time.
  pos_ = end_ = 0;
  return r;
}

int SharedTextFile::Close() {
  if (!IsOpen()) return state_ == State::Unassigned ? kNotAssigned : kNotOpen;
  int r = state_ == State::Output ? Flush() : 0;
  int c = shared_.Dos().Close(handle_);
  handle_ = -1;
  state_ = State::Closed;
  pos_ = end_ = 0;
  shared_.SetShareMode(kReadWriteCompat);
  // The handle is given up in either case; a failed flush is reported ahead of a failed close.
  return r != 0 ? r : c;
}

}  // namespace kiv::files
