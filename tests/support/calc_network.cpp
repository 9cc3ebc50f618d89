/*
 * Reads record-format text into the fake session's model as a file load does: the echo goes to
 * /dev/null, the network is built from the collected values, and the console output is cleared
 * afterward.
 */
#include "support/calc_network.h"

#include "front/model_build.h"
#include "front/record_reader.h"
#include "runtime/text_file.h"

namespace orv::test {

void load_records(FakeSession& f, std::string_view text) {
  f.s.model.xfname = "net.dat";
  TextLines lines = TextLines::from_text(text);
  OutputFile echo("/dev/null");
  std::vector<Complex> BB;
  parse_token_records(f.s, lines, echo, BB);
  build_network_model(f.s, BB);
  f.console.out.clear();
}

}  // namespace orv::test
