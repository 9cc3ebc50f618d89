// Path tests and file opening on Windows. Paths are CP932 and reach the Windows
// API in UTF-16, whatever the system's ANSI code page.
#include "platform/files.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "platform/encoding.h"

namespace orv {

namespace {

DWORD attributes(const std::string& path) { return ::GetFileAttributesW(cp932_to_utf16(path).c_str()); }

// A regular file: something that is neither a directory nor a device.
bool is_file(DWORD a) {
  return a != INVALID_FILE_ATTRIBUTES && (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// The parts of `list` between its ';' separators, empty ones included.
std::vector<std::string> split_list(std::string_view list) {
  std::vector<std::string> parts;
  for (;;) {
    const size_t semicolon = list.find(';');
    parts.emplace_back(list.substr(0, semicolon));
    if (semicolon == std::string_view::npos) return parts;
    list.remove_prefix(semicolon + 1);
  }
}

class HostFileSystem final : public FileSystem {
 public:
  bool path_exists(const std::string& path) override { return attributes(path) != INVALID_FILE_ATTRIBUTES; }

  bool path_readable(const std::string& path) override {
    // A directory does not open so (it would need FILE_FLAG_BACKUP_SEMANTICS).
    const HANDLE h = ::CreateFileW(cp932_to_utf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(h);
    return true;
  }

  bool regular_file(const std::string& path) override { return is_file(attributes(path)); }

  bool command_on_path(std::string_view name) override {
    // As the interpreter finds a command: in a folder of PATH, as given or with
    // one of the extensions of PATHEXT.
    const char* path = std::getenv("PATH");
    if (!path || name.empty()) return false;
    const char* pathext = std::getenv("PATHEXT");
    std::vector<std::string> extensions = split_list(pathext ? pathext : ".COM;.EXE;.BAT;.CMD");
    extensions.insert(extensions.begin(), "");
    for (std::string dir : split_list(path)) {
      if (dir.empty()) dir = ".";
      for (const std::string& extension : extensions) {
        if (regular_file(dir + "\\" + std::string(name) + extension)) return true;
      }
    }
    return false;
  }
};

}  // namespace

FileSystem& host_file_system() {
  static HostFileSystem files;
  return files;
}

std::FILE* open_input_file(const std::string& path) {
  if (!is_file(attributes(path))) return nullptr;
  return ::_wfopen(cp932_to_utf16(path).c_str(), L"rb");
}

// Text mode: the C runtime writes every '\n' as CR LF.
std::FILE* open_output_text_file(const std::string& path) { return ::_wfopen(cp932_to_utf16(path).c_str(), L"w"); }

}  // namespace orv
