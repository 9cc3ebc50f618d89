// Reading text files: lines across the reader's chunks of the file; writing them
// through the file's buffer.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "runtime/format.h"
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

// Shows that what is written, by short writes, formatted lines, one-off lines
// and writes longer than the file's buffer, reaches the file whole and in order,
// across the pieces handed to the stream: when the file is closed, when it is
// destroyed without a close, and after it has been moved (as a report is
// returned by the routine that opens it) or assigned over another open file,
// which keeps what was written to it.
TEST(OutputFile, EveryWriteReachesTheFileInOrder) {
  test::TempDir dir;
  const LineFormat row("B %10d %10.5f %s\n");
  std::mt19937 random(19950117);
  std::string expected;

  struct Ending {
    const char* name;
    int how;  // 0: closed, 1: destroyed unclosed, 2: moved, then closed, 3: assigned over another
  } endings[] = {{"closed", 0}, {"destroyed without a close", 1}, {"moved, then closed", 2},
                 {"assigned over another open file", 3}};
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    expected.clear();
    const std::string path = dir.file(std::string("out") + std::to_string(ending.how) + ".txt");
    {
      OutputFile file(path);
      ASSERT_TRUE(file.is_open());
      for (int k = 0; k < 3000; ++k) {
        const int kind = k % 150 == 0 ? 0 : 1 + static_cast<int>(random() % 9);
        if (kind == 0) {  // longer than a piece, or about a piece
          const std::string big(random() % 3 == 0 ? 64 * 1024 + random() % 5000 : random() % 70000,
                                static_cast<char>('a' + k % 26));
          file.write(big);
          expected += big;
        } else if (kind < 6) {
          const double v = static_cast<double>(random() % 2000000) / 1000.0;
          const std::string name = "L" + std::to_string(k);
          file.print(row, {k, v, name});
          expected += format("B %10d %10.5f %s\n", {k, v, name});
        } else if (kind < 8) {
          file.print("%d|", {k});
          expected += std::to_string(k) + "|";
        } else {
          const std::string line = std::string(random() % 40, 'x') + "\n";
          file.write(line);
          expected += line;
        }
      }
      if (ending.how == 0) {
        EXPECT_TRUE(file.close());
      } else if (ending.how == 2) {
        OutputFile moved(std::move(file));
        EXPECT_TRUE(moved.close());
      } else if (ending.how == 3) {
        OutputFile other(dir.file("other.txt"));
        other.write("held by the other file\n");
        other = std::move(file);
        EXPECT_EQ(test::read_file(dir.file("other.txt")), "held by the other file\n");
        EXPECT_TRUE(other.close());
      }
    }
    const std::string written = test::read_file(path);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
  }

  OutputFile unopened(dir.file("no/such/folder/out.txt"));
  EXPECT_FALSE(unopened.is_open());
  unopened.write("dropped");
  unopened.print(row, {1, 2.0, "x"});
  EXPECT_FALSE(unopened.close());
}

}  // namespace
}  // namespace orv
