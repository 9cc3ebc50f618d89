// A fake session whose output directory is a fresh temporary directory, so that a
// reader's echo file "data_chk.out" lands there and can be read back.
#pragma once

#include <string>

#include "runtime/text_file.h"
#include "support/fake_platform.h"
#include "support/tool_run.h"

namespace orv::test {

struct ReaderSession {
  ReaderSession() { fake.s.settings.mDIR = dir.path() + "/"; }

  /// Writes `text` as the data file "net" and returns its path.
  std::string data_file(const std::string& text) const {
    dir.write("net", text);
    return dir.file("net");
  }
  /// A fresh echo file in the output directory.
  OutputFile open_echo() const { return OutputFile(dir.file("data_chk.out")); }
  std::string echo() const { return dir.read("data_chk.out"); }

  TempDir dir;
  FakeSession fake;
  Session& s = fake.s;
  NetworkModel& model = fake.s.model;
};

}  // namespace orv::test
