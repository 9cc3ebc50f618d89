// The command line on POSIX: the bytes of argv.
#include "platform/command_line.h"

namespace orv {

std::vector<std::string> command_line_words(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace orv
