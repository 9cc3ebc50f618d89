// The command line on Windows: the process's UTF-16 command line split into words
// by the system's rules, each word as CP932.
#include "platform/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/encoding.h"

namespace orv {

std::vector<std::string> command_line_words(int argc, char** argv) {
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!words) return {argv, argv + argc};
  std::vector<std::string> cp932;
  for (int k = 0; k < count; ++k) cp932.push_back(utf16_to_cp932(words[k]));
  ::LocalFree(words);
  return cp932;
}

}  // namespace orv
