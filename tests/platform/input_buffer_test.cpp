// Standard input's two views on one buffer, whatever pieces the input comes in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input_buffer.h"

namespace orv {
namespace {

// A source that hands out the given pieces one per read, an empty piece as a
// read that brought nothing yet.
InputBuffer::Source pieces(std::vector<std::string> parts) {
  return [parts, next = size_t{0}](std::string& bytes) mutable {
    if (next == parts.size()) return false;
    bytes += parts[next++];
    return true;
  };
}

// Shows that a menu answer, a number entry key by key, a pause key and the last
// line without its line end come out the same however the input is cut: a line
// across two reads, a key in the read that ended the line before it, a read
// that brought nothing.
TEST(InputBuffer, LinesAndKeysAcrossPieces) {
  const std::vector<std::vector<std::string>> cuts = {
      {"7\n101\nxs"},
      {"7", "\n1", "01", "\nx", "s"},
      {"", "7\n", "", "101\nxs"},
      {"7\n101\nx", "s"},
  };
  for (const auto& cut : cuts) {
    SCOPED_TRACE(testing::PrintToString(cut));
    InputBuffer input(pieces(cut));
    std::string line;
    ASSERT_TRUE(input.take_line(line));
    EXPECT_EQ(line, "7\n");
    std::string keys;
    for (int k = 0; k < 4; ++k) keys += static_cast<char>(input.take_byte());
    EXPECT_EQ(keys, "101\n");
    EXPECT_EQ(input.take_byte(), 'x');
    ASSERT_TRUE(input.take_line(line));
    EXPECT_EQ(line, "s") << "the last line has no line end";
    EXPECT_FALSE(input.take_line(line));
    EXPECT_EQ(input.take_byte(), -1);
  }
}

// Shows that a held byte is given without reading, and that none held reads
// nothing: a terminal's raw key read comes in its place.
TEST(InputBuffer, HeldByteReadsNothing) {
  int reads = 0;
  InputBuffer input([&reads](std::string& bytes) {
    if (++reads > 1) return false;
    bytes += "ab\nc";
    return true;
  });
  EXPECT_EQ(input.take_held_byte(), -1);
  EXPECT_EQ(reads, 0);
  std::string line;
  ASSERT_TRUE(input.take_line(line));
  EXPECT_EQ(line, "ab\n");
  EXPECT_EQ(input.take_held_byte(), 'c');
  EXPECT_EQ(input.take_held_byte(), -1);
  EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace orv
