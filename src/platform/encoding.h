// Conversion between the tool's CP932 text and the encodings of the host: UTF-8
// for POSIX terminals that use it, UTF-16 for the Windows console and the
// Windows API's names and command lines.
#pragma once

#include <string>
#include <string_view>

namespace orv {

/// Length of the longest prefix of `cp932` that ends on a character boundary
/// (a trailing lead byte of a double-byte character is left out).
size_t complete_cp932_prefix(std::string_view cp932);

#ifdef _WIN32

/// CP932 bytes as UTF-16. A byte that does not convert becomes U+FFFD.
std::wstring cp932_to_utf16(std::string_view cp932);

/// UTF-16 as CP932 bytes. A character without a CP932 form becomes '?'.
std::string utf16_to_cp932(std::wstring_view utf16);

#else

/// One direction of conversion whose converter is opened once and kept, so a
/// console that converts every write does not open one per write. A byte that
/// does not convert is passed on unchanged; when the converter cannot be opened,
/// every byte is.
class TextConverter {
 public:
  TextConverter(const char* to, const char* from);
  ~TextConverter();
  TextConverter(const TextConverter&) = delete;
  TextConverter& operator=(const TextConverter&) = delete;

  std::string convert(std::string_view in);

 private:
  void* cd_;  // iconv_t, or (void*)-1 when it did not open
};

/// CP932 bytes as UTF-8 (a converter opened for this one call).
std::string cp932_to_utf8(std::string_view cp932);

/// UTF-8 bytes as CP932 (a converter opened for this one call).
std::string utf8_to_cp932(std::string_view utf8);

/// True when the locale's character set (from the environment) is UTF-8.
bool locale_is_utf8();

#endif

}  // namespace orv
