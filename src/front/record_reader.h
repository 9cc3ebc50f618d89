// The record-format reader: B, G and N records of tokens separated by blanks or
// commas, one record a line; other lines are passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/session.h"
#include "runtime/text_file.h"

namespace orv {

/// Reads the record-format file `FNAME` into the model, echoing every accepted
/// record on the console and into the echo file, then builds the model. A record
/// with the wrong number of columns prints its kind's message and ends the process
/// with status 0.
void read_token_data(Session& s, const std::string& FNAME);

/// The records of `lines` into CC, LL, NAME, GEN, LOAD and `BB` (tables emptied
/// first), each echoed on the console and into `echo`, with the default node
/// records of a file that has none. The core of read_token_data.
void parse_token_records(Session& s, TextLines& lines, OutputFile& echo, std::vector<Complex>& BB);

/// Tokens of one line (at most eight): runs of bytes other than blank, comma and
/// line end; a line end right after a separator, or alone, is an empty token.
std::vector<std::string_view> record_tokens(std::string_view line);

}  // namespace orv
