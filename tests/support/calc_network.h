// Small networks for the calculation tests: record-format text read into a
// FakeSession's model as a data load does, without touching the disk.
#pragma once

#include <string>
#include <string_view>

#include "support/fake_platform.h"
#include "support/tool_run.h"

namespace orv::test {

/// Reads the B, G and N records of `text` into f's model and builds it, as a
/// load of a record-format file does; the loading messages are then cleared
/// from f.console.out, so a test sees only what the calculation prints.
void load_records(FakeSession& f, std::string_view text);

/// A FakeSession whose output directory is a fresh temporary one, so that the
/// reports of a calculation can be read back.
struct ReportSession {
  explicit ReportSession(std::string input = "", Workers& workers = lone_worker()) : f(std::move(input), workers) {
    f.s.settings.mDIR = dir.path() + "/";
  }
  TempDir dir;
  FakeSession f;
};

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace orv::test
