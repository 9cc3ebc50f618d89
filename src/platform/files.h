// Tests on paths that the menu and the data loading make before they use a file.
#pragma once

#include <string>
#include <string_view>

namespace orv {

/// True when something (a file or a directory) stands at `path`; nothing is opened.
bool path_exists(const std::string& path);

/// True when `path` opens as a file for reading (a directory does not).
bool path_readable(const std::string& path);

/// True when `name` is an executable file in a folder of the PATH.
bool command_on_path(std::string_view name);

}  // namespace orv
