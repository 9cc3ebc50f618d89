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

// The lines of `file` read as copies (0), as views (1), or each way in turn (2).
std::vector<std::string> lines_read(TextLines file, int way) {
  std::vector<std::string> read;
  for (bool more = true; more;) {
    if (way == 0 || (way == 2 && read.size() % 2 == 0)) {
      std::string line;
      if ((more = file.next(line))) read.push_back(line);
    } else {
      std::string_view line;
      if ((more = file.next(line))) read.emplace_back(line);
    }
  }
  return read;
}

// Shows that a file of several hundred kilobytes, whose lines, long lines and
// carriage returns fall on every side of the chunks read, gives the lines of its
// text, up to the byte 26 near its end, read as copies or as views. Its bytes
// hold tabs and bytes above 127 (double-byte names), which the views' search for
// the line end goes through eight at a time, and lines of about 1023 bytes.
TEST(TextLines, FileGivesTheLinesOfItsTextAcrossChunks) {
  std::mt19937 random(20091001);
  const std::string bytes = std::string("abcdefghijklmnopqrstuvwxyz0123456789 ,.\t\x81\x9f\xe0\xfc\x1b\x19") + '\0';
  std::string text;
  while (text.size() < 400 * 1024) {
    const size_t length = random() % 8 == 0   ? random() % 3000
                          : random() % 8 == 0 ? TextLines::kMaxLine - 2 + random() % 4
                                              : random() % 80;
    const bool returns = random() % 2;  // carriage returns inside the line
    for (size_t k = 0; k < length; ++k) text += returns && random() % 40 == 0 ? '\r' : bytes[random() % bytes.size()];
    text += random() % 2 ? "\r\n" : "\n";
  }
  text += "last line without end";
  const std::string ended = text + "\x1a" "after the end\n";
  test::TempDir dir;
  test::write_file(dir.file("text.dat"), ended);

  const std::vector<std::string> expected = lines_by_the_rules(ended);
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    const std::vector<std::string> read = lines_read(TextLines::open(dir.file("text.dat")), way);
    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < read.size(); ++i) ASSERT_EQ(read[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(read.back(), "last line without end");
  }
  EXPECT_EQ(lines_read(TextLines::from_text(ended), 1), expected) << "a text held in memory";
}

}  // namespace
}  // namespace orv
