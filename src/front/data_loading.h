// Getting hold of the network data file: the chooser and the hand-off file
// "getfile", format recognition, and the one road by which a file is read.
#pragma once

#include <string>

#include "services/session.h"

namespace orv {

/// The hand-off file in the working directory; its first word is the chosen path.
inline constexpr const char* kGetfile = "getfile";

/// Format codes of detect_file_type.
enum FileType { kCardFormat = 1, kLoadFlowDeck = 2, kRecordFormat = 3 };

/// Reads data file `name` into the model with the reader of its format. An empty
/// name runs choose_data_file first and takes its answer into `name`; when that
/// is "err", prints "ファイルを選択できませんでした！！！\n" and returns unread.
void load_network_data(Session& s, std::string& name);

/// Format of `name` from its first deciding line: "TEND" (1), "1   SYSTEM" (2) or
/// "B " (3) at the start of the line. No deciding line: prints the message and
/// ends the process with status 2. A path that is no regular file that opens for
/// reading (missing, a directory, a device, a pipe) fails with "File is not
/// opened" (status -1) before anything is read.
int detect_file_type(Session& s, const std::string& name);

/// Runs a file chooser (or asks for a typed name) and returns the chosen path, or
/// "err" when no usable data file was chosen.
std::string choose_data_file(Session& s);

/// The path that "getfile" names when it names a readable data file, else "non".
std::string read_getfile(Session& s);

/// True when the encoding converter mNKF can be found ("./nkf", or nkf on the PATH).
bool converter_available(const Session& s);

}  // namespace orv
