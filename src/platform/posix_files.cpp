// Path tests and file opening on POSIX: stat, open and the PATH.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace orv {

namespace {

class HostFileSystem final : public FileSystem {
 public:
  bool path_exists(const std::string& path) override {
    struct stat info {};
    // stat follows symbolic links, so a link to nothing counts as absent.
    return ::stat(path.c_str(), &info) == 0;
  }

  bool path_readable(const std::string& path) override {
    // O_NONBLOCK: a pipe without a writer would otherwise hold the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    // A directory opens read-only too, so fstat on the open descriptor rules it out; any other
    // type of file that opens counts as readable.
    const bool file = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    ::close(fd);
    return file;
  }

  bool regular_file(const std::string& path) override {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  }

  // Each PATH entry is tried in turn, and an empty one stands for the current directory: with PATH
  // "/bin::/usr/bin", name x tries /bin/x, ./x, then /usr/bin/x. The first regular file with
  // execute permission ends the search.
  bool command_on_path(std::string_view name) override {
    const char* path = std::getenv("PATH");
    if (!path || name.empty()) return false;
    std::string_view rest(path);
    while (true) {
      const size_t colon = rest.find(':');
      std::string dir(rest.substr(0, colon));
      if (dir.empty()) dir = ".";
      const std::string candidate = dir + "/" + std::string(name);
      if (regular_file(candidate) && ::access(candidate.c_str(), X_OK) == 0) return true;
      if (colon == std::string_view::npos) return false;
      rest.remove_prefix(colon + 1);
    }
  }
};

}  // namespace

// One instance, built at the first call and shared by every caller.
FileSystem& host_file_system() {
  static HostFileSystem files;
  return files;
}

std::FILE* open_input_file(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  struct stat info {};
  // fopen can open a directory here, so a directory, or a file that fstat cannot read, is closed
  // and reported as not opened.
  if (f && (::fstat(::fileno(f), &info) != 0 || S_ISDIR(info.st_mode))) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

// Mode "w" creates the file or empties it; a failure gives nullptr.
std::FILE* open_output_text_file(const std::string& path) { return std::fopen(path.c_str(), "w"); }

}  // namespace orv
