// The generators as ties to ground, shared by the short-circuit capacity and the
// voltage and current distribution: the guard against a file without generators,
// the choice of reactance (Xd, Xd' or Xd''), and the generator table in the
// report, whose last node record of each generator's node decides whether it is
// in service and whose chosen reactance, rescaled to the 1000 MVA base, becomes
// the node's tie ZN(k, k) = 1/(jX).
#pragma once

#include <cstdint>

#include "runtime/text_file.h"
#include "services/session.h"

namespace orv {

/// What the two calculations print differently around the same generator step.
struct GeneratorTableUse {
  const char* no_generators;      // the guard's refusal
  const char* labels[3];          // headings of the three reactance columns
  int name_width;                 // GNAME right-aligned in this many bytes, then cut
  const char* no_node_record;     // "%d" format: a generator whose node has no record
  const char* zero_rating;        // "%d" format: a generator in service rated 0 MVA
};

extern const GeneratorTableUse kShortCircuitUse;
extern const GeneratorTableUse kVoltageUse;

/// "Xd", "Xd'", "Xd''": the chosen reactance's name in the report, 1-based.
const char* reactance_name(std::int32_t CASE);

/// False, after the use's refusal for mWAIT seconds, when the file gave no generator.
bool has_generator_data(Session& s, const GeneratorTableUse& use);

/// "\n背後Ｘｄを選べ 1:xd 2:xd' 3:xd''：" and the CASE prompt (no default, an
/// empty entry gives 0).
std::int32_t ask_reactance_choice(Session& s);

/// False, after the 1-to-3 refusal for mWAIT seconds, when CASE is not 1, 2 or 3.
bool valid_reactance_choice(Session& s, std::int32_t CASE);

/// Writes the generator table into `report` (open, its input-file line written)
/// and ties every generator in service to ground at its node through reactance
/// CASE (1 to 3): ZN(k, k) = 0 − j/x, replacing what the entry held, so that a
/// later generator on a node replaces an earlier one. A reactance of 0 ties
/// nothing; a generator whose node is not in the network is named on the report
/// and the console and ties nothing.
///
/// Returns false when the calculation has to stop: a generator without a node
/// record, or one in service with a rating of 0 MVA (its reactances cannot be
/// brought to the system base). The message is then in the report and on the
/// console, the abort message has been shown for mWAIT seconds and the report is
/// closed without its elapsed-time line.
bool apply_generator_ties(Session& s, OutputFile& report, std::int32_t CASE, const GeneratorTableUse& use);

}  // namespace orv
