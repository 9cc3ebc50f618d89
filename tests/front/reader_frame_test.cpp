// The reader frame: the line that names a refused record, and the closing of an
// echo file that could not be written.
#include "front/reader_frame.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace orv {
namespace {

TEST(NamingLine, NumberAndAtMostEightyBytesOfTheLine) {
  const std::string a78(78, 'a'), a79(79, 'a'), a80(80, 'a');
  struct Case {
    std::string line;
    std::string shown;
    const char* why;
  } cases[] = {
      {"B 1 2\n", "B 1 2", "the line end is not shown twice"},
      {"N 1 0 0 WEST", "N 1 0 0 WEST", "a last line without a line end"},
      {"\n", "", "an empty line"},
      {a80 + "\n", a80, "80 bytes are shown whole"},
      {a80 + "bcdef\n", a80, "the rest after byte 80 is cut"},
      {a79 + "＝\n", a79, "a double-byte character across byte 80 is left out"},
      {a78 + "＝\n", a78 + "＝", "a double-byte character ending at byte 80 stays, its trail byte a lead byte too"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(naming_line(12, c.line), "line 12: " + c.shown + "\n");
  }
}

// Shows that an echo file that did not open is closed without a second warning,
// and one that could not be written to the end warns with its path and marks the
// run refused.
TEST(EchoFile, CloseWarnsOnceForAFileNotWrittenToTheEnd) {
  test::FakeSession f;
  OutputFile missing("/nonexistent-directory/data_chk.out");
  close_echo_file(f.s, missing);
  EXPECT_EQ(f.console.err, "");
  EXPECT_FALSE(f.s.refused);

  OutputFile full("/dev/full");
  full.write("B 1 2\n");
  close_echo_file(f.s, full);
  EXPECT_EQ(f.console.err, "Warning: File is not written to the end: /dev/full\n\a");
  EXPECT_TRUE(f.s.refused);
}

}  // namespace
}  // namespace orv
