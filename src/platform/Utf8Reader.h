#pragma once
// Characters typed on a UTF-8 terminal, one byte at a time, as the code page
// 437 bytes the rest of the program reads. iconv decodes; a character the
// code page lacks, a broken sequence or a stray continuation byte gives
// nothing, so no part of a character ever arrives as a key of its own.
// iconv is opened at the first byte past ASCII: a caller who types none
// costs no conversion at all.
#include <cstdint>
#include <string>

namespace kiv::platform {

class Utf8Reader {
 public:
  Utf8Reader();
  ~Utf8Reader();
  Utf8Reader(const Utf8Reader&) = delete;
  Utf8Reader& operator=(const Utf8Reader&) = delete;

  // The code-page bytes this byte completes (usually none or one).
  std::string Feed(uint8_t byte);

 private:
  std::string Decode();
  bool Opened();

  void* cd_;            // the iconv descriptor, UTF-8 to UCS-4LE; none yet
  bool tried_ = false;  // iconv_open was asked
  std::string pending_;  // the start of a character still coming
};

}  // namespace kiv::platform
