#include "platform/Utf8Reader.h"

#include <iconv.h>

#include <cerrno>

#include "platform/Cp437.h"

namespace kiv::platform {

namespace {

constexpr size_t kLongest = 4;  // bytes of one UTF-8 character

iconv_t Descriptor(void* cd) { return static_cast<iconv_t>(cd); }
bool Valid(void* cd) { return cd != reinterpret_cast<void*>(-1); }

// A typed character the code page has; the glyphs of the control codes
// (the face, the arrows, the note) would arrive as keys, so they are left out.
int CodeOf(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  const int code = Cp437::Table().FromUnicode(u);
  return code < 32 || code == 127 ? -1 : code;
}

}  // namespace

Utf8Reader::Utf8Reader() : cd_(reinterpret_cast<void*>(-1)) {}

// UCS-4LE is built into the C library, so no conversion module is loaded;
// the decoder still refuses what UTF-8 forbids, and a value past Unicode
// has no code page 437 code anyway.
bool Utf8Reader::Opened() {
  if (!tried_) {
    tried_ = true;
    cd_ = reinterpret_cast<void*>(::iconv_open("UCS-4LE", "UTF-8"));
  }
  return Valid(cd_);
}

Utf8Reader::~Utf8Reader() {
  if (Valid(cd_)) ::iconv_close(Descriptor(cd_));
}

std::string Utf8Reader::Feed(uint8_t byte) {
  if (pending_.empty() && byte < 0x80) return std::string(1, static_cast<char>(byte));
  pending_.push_back(static_cast<char>(byte));
  if (!Opened()) {  // no decoder at all: only plain ASCII is understood
    pending_.clear();
    return std::string();
  }
  return Decode();
}

// Converts what is pending; a byte that cannot start a character is dropped
// and decoding goes on after it, so an ASCII key behind a broken sequence
// still counts.
std::string Utf8Reader::Decode() {
  std::string keys;
  while (!pending_.empty()) {
    unsigned char out[4 * kLongest];
    char* ip = pending_.data();
    char* op = reinterpret_cast<char*>(out);
    size_t il = pending_.size(), ol = sizeof out;
    ::iconv(Descriptor(cd_), nullptr, nullptr, nullptr, nullptr);
    const size_t r = ::iconv(Descriptor(cd_), &ip, &il, &op, &ol);
    const int error = r == static_cast<size_t>(-1) ? errno : 0;
    for (size_t i = 0; i + 4 <= sizeof out - ol; i += 4) {
      const char32_t u = static_cast<char32_t>(out[i] | (out[i + 1] << 8) | (out[i + 2] << 16) | (out[i + 3] << 24));
      if (const int code = CodeOf(u); code >= 0) keys.push_back(static_cast<char>(code));
    }
    pending_.erase(0, pending_.size() - il);
    if (error == EILSEQ) {
      pending_.erase(0, 1);
    } else {
      // complete, or the start of a character that is still coming
      if (pending_.size() >= kLongest) pending_.clear();
      break;
    }
  }
  return keys;
}

}  // namespace kiv::platform
