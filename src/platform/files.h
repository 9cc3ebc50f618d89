// The questions that the menu and the data loading ask of the file system before
// they use a path: is something there, does it open for reading, is it a regular
// file, is a command on the PATH. Behind an interface, so that a test fixes what
// the host holds (the desktop dialogs, the converter) instead of finding it. And
// the opening of the files that the tool reads and writes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace orv {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// True when something (a file or a directory) stands at `path`; nothing is opened.
  virtual bool path_exists(const std::string& path) = 0;
  /// True when `path` opens as a file for reading (a directory does not). A pipe
  /// is opened without waiting for a writer.
  virtual bool path_readable(const std::string& path) = 0;
  /// True when `path` names a regular file: not a directory, a device or a pipe.
  virtual bool regular_file(const std::string& path) = 0;
  /// True when `name` is an executable file in a folder of the PATH.
  virtual bool command_on_path(std::string_view name) = 0;
};

/// The host's own file system: stat, open and the PATH of the environment.
FileSystem& host_file_system();

/// Opens `path` for reading its bytes as they are; nullptr when it does not open
/// or is a directory.
std::FILE* open_input_file(const std::string& path);

/// Creates or empties `path` and opens it for writing text: on Windows every line
/// end goes out as CR LF. nullptr when it does not open.
std::FILE* open_output_text_file(const std::string& path);

}  // namespace orv
