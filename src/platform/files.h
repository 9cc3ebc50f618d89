// Tests on paths that the menu and the data loading make before they use a file,
// and the opening of the files that the tool reads and writes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace orv {

/// True when something (a file or a directory) stands at `path`; nothing is opened.
bool path_exists(const std::string& path);

/// True when `path` opens as a file for reading (a directory does not).
bool path_readable(const std::string& path);

/// True when `name` is an executable file in a folder of the PATH.
bool command_on_path(std::string_view name);

/// Opens `path` for reading its bytes as they are; nullptr when it does not open
/// or is a directory.
std::FILE* open_input_file(const std::string& path);

/// Creates or empties `path` and opens it for writing text: on Windows every line
/// end goes out as CR LF. nullptr when it does not open.
std::FILE* open_output_text_file(const std::string& path);

}  // namespace orv
