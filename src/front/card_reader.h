// The card-format reader: fixed-column T, X, G1, G3 and N cards.
#pragma once

#include <string>

#include "front/session.h"

namespace orv {

/// Reads the card-format file `FNAME` into the model and builds the model.
void read_card_data(Session& s, const std::string& FNAME);

}  // namespace orv
