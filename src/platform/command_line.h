// The words of the process's command line, as the tool's CP932 text.
#pragma once

#include <string>
#include <vector>

namespace orv {

/// The program path, then the user's arguments. On POSIX the bytes of `argv` as
/// they are; on Windows the command line's UTF-16 words as CP932, whatever the
/// system's ANSI code page (`argv` only when the system cannot split it).
std::vector<std::string> command_line_words(int argc, char** argv);

}  // namespace orv
