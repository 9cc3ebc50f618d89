// Reading text files: lines across the reader's chunks of the file.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "runtime/text_file.h"
#include "support/tool_run.h"

namespace orv {
namespace {

// The reading rules byte by byte: carriage returns dropped, byte 26 ends the
// text, a line comes with its line end in pieces of at most 1023 bytes.
std::vector<std::string> lines_by_the_rules(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == 26) break;
    if (c == '\r') continue;
    if (line.size() == TextLines::kMaxLine) lines.push_back(std::move(line)), line.clear();
    line += c;
    if (c == '\n') lines.push_back(std::move(line)), line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Shows that a file of several hundred kilobytes, whose lines, long lines and
// carriage returns fall on every side of the chunks read, gives the lines of its
// text, up to the byte 26 near its end.
TEST(TextLines, FileGivesTheLinesOfItsTextAcrossChunks) {
  std::mt19937 random(20091001);
  std::string text;
  while (text.size() < 400 * 1024) {
    const size_t length = random() % 8 == 0 ? random() % 3000 : random() % 80;
    for (size_t k = 0; k < length; ++k) text += random() % 20 == 0 ? '\r' : static_cast<char>('a' + random() % 26);
    text += random() % 2 ? "\r\n" : "\n";
  }
  text += "last line without end";
  const std::string ended = text + "\x1a" "after the end\n";
  test::TempDir dir;
  test::write_file(dir.file("text.dat"), ended);

  TextLines file = TextLines::open(dir.file("text.dat"));
  std::vector<std::string> read;
  for (std::string line; file.next(line);) read.push_back(line);
  const std::vector<std::string> expected = lines_by_the_rules(ended);
  ASSERT_EQ(read.size(), expected.size());
  for (size_t i = 0; i < read.size(); ++i) ASSERT_EQ(read[i], expected[i]) << "line " << i + 1;
  EXPECT_EQ(read.back(), "last line without end");
}

}  // namespace
}  // namespace orv
