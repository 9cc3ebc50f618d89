// Small networks for the calculation tests: record-format text read into a
// FakeSession's model as a data load does, without touching the disk.
#pragma once

#include <string_view>

#include "support/fake_platform.h"

namespace orv::test {

/// Reads the B, G and N records of `text` into f's model and builds it, as a
/// load of a record-format file does; the loading messages are then cleared
/// from f.console.out, so a test sees only what the calculation prints.
void load_records(FakeSession& f, std::string_view text);

}  // namespace orv::test
