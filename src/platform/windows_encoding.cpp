// CP932 <-> UTF-16 through the Windows API, whatever the system's ANSI code page.
#include "platform/encoding.h"

#include <windows.h>

namespace orv {

namespace {

constexpr UINT kShiftJis = 932;

}  // namespace

std::wstring cp932_to_utf16(std::string_view cp932) {
  // Empty input returns at once, without a call to the API.
  if (cp932.empty()) return {};
  const int size = static_cast<int>(cp932.size());
  // A first call with no output buffer gives the length in UTF-16 units; the second fills a string
  // of exactly that size.
  const int n = ::MultiByteToWideChar(kShiftJis, 0, cp932.data(), size, nullptr, 0);
  std::wstring utf16(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(kShiftJis, 0, cp932.data(), size, utf16.data(), n);
  return utf16;
}

std::string utf16_to_cp932(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  // The same two passes in reverse: measure in bytes, then fill.
  const int n = ::WideCharToMultiByte(kShiftJis, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string cp932(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(kShiftJis, 0, utf16.data(), size, cp932.data(), n, nullptr, nullptr);
  return cp932;
}

}  // namespace orv
