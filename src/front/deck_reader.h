// The load-flow deck reader: the branch section of a load-flow card deck, from
// its start line "1   SYSTEM (BRANCH)" to its end line ("TAP-CONTROL" or "LOAD
// FLOW CONDITION"), and the swing node of the deck's swing-node line.
#pragma once

#include <string>
#include <vector>

#include "front/reader_frame.h"
#include "services/session.h"
#include "runtime/text_file.h"

namespace orv {

/// Reads the branch section of the load-flow deck `FNAME` into CC, LL and NAME
/// (GEN and LOAD left empty), echoing every branch into the echo file, and builds
/// the model. SWNODE comes from the swing-node line, or stays as it was when the
/// deck has none before its end line. A swing-node line shorter than 88 bytes
/// ends the process with "Index is out of range" (status -1), its line named
/// after it on standard error. A branch line whose resistance or reactance is not
/// finite prints a message naming the field, then the line, and ends it with
/// status 2.
void read_branch_deck(Session& s, const std::string& FNAME);

/// The reading pass: only lines longer than 20 bytes count. Takes SWNODE from
/// each swing-node line, prints "START FLAG\n" for each start line and "END
/// FLAG\n" for the end line, where it stops; returns the lines of the section
/// from its start line on (the end line not included), with their numbers.
std::vector<NumberedLine> read_deck_section(Session& s, TextLines& lines);

/// The parsing pass over the lines that read_deck_section gathered (the first
/// is the start line): one branch per line whose branch number is not 0, into CC,
/// LL, NAME and `BB` (tables emptied first), each echoed into `echo`. Fields are
/// cut at the line end, so a short line never fails; a resistance or reactance
/// that is not finite is refused as read_branch_deck says.
void parse_deck_lines(Session& s, const std::vector<NumberedLine>& gathered, OutputFile& echo,
                      std::vector<Complex>& BB);

}  // namespace orv
