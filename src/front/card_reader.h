// The card-format reader: fixed-column T and X cards (branches), G1 cards
// (generators, reactances from the built-in table by type code), G3 cards (a
// generator's own reactances) and N cards (node records).
#pragma once

#include <string>
#include <vector>

#include "front/reader_frame.h"
#include "services/session.h"
#include "runtime/text_file.h"

namespace orv {

/// Reads the card-format file `FNAME` into the model, echoing every accepted card
/// into the echo file (not on the console), and builds the model. SWNODE becomes
/// 0. A card too short for a column at which it is read, and a G1 card whose type
/// code is 0 or beyond 10 in absolute value, end the process through the
/// facility's index failure (status -1), the card's line named after it on
/// standard error. A card with a real field that is not finite prints a message
/// naming the field, then the card's line, and ends it with status 2.
void read_card_data(Session& s, const std::string& FNAME);

/// The gathering pass: the lines of `lines` up to the first line of at most one
/// byte, keeping those that begin with N, X, T, G1 or G3, with their line ends
/// and their numbers in the file.
std::vector<NumberedLine> gather_cards(TextLines& lines);

/// The parsing pass: the cards `buf` into CC, LL, NAME, GEN, LOAD and `BB`
/// (tables emptied first), one echo line per accepted card into `echo`. Fails
/// as read_card_data says.
void parse_card_lines(Session& s, const std::vector<NumberedLine>& buf, OutputFile& echo,
                      std::vector<Complex>& BB);

}  // namespace orv
