// A test's working directory: a fresh temporary one for the test's lifetime, since
// "getfile" and the output directory "out/" live in the working directory.
#pragma once

#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/tool_run.h"

namespace orv::test {

struct InTempDir {
  InTempDir() : old(getcwd(nullptr, 0)) { EXPECT_EQ(chdir(dir.path().c_str()), 0); }
  ~InTempDir() {
    EXPECT_EQ(chdir(old), 0);
    free(old);
  }
  InTempDir(const InTempDir&) = delete;
  InTempDir& operator=(const InTempDir&) = delete;
  TempDir dir;
  char* old;
};

}  // namespace orv::test
