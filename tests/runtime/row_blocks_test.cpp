// A large table made side by side: the same bytes as rows made in turn, handed
// on in whole rows, however the rows are shared out.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/parallel.h"
#include "runtime/row_blocks.h"

namespace orv {
namespace {

// Row i: its number and a tail whose length varies from row to row.
void append_row(size_t i, std::string& text) {
  // Row i's tail is i % 7 dots, so row 9 is "row 9..\n"; the varying lengths put block boundaries
  // at uneven byte offsets.
  text += "row " + std::to_string(i) + std::string(i % 7, '.') + "\n";
}

// The reference table, every row made on the calling thread in order, which each shared-out making
// must equal byte for byte.
std::string rows_in_turn(size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) append_row(i, text);
  return text;
}

TEST(MakeRows, SameTextHoweverTheRowsAreShared) {
  struct Case {
    size_t count;
    RowBlocks blocks;
    const char* why;
  } cases[] = {
      {0, {}, "no row"},
      {1, {1, 1, 1}, "one row"},
      {5000, {}, "fewer rows than the tool shares out: made alone"},
      {20000, {}, "the blocks of the tool"},
      {1000, {10, 1, 7}, "many rounds, the last one short"},
      {7, {1, 1, 2}, "blocks of one row, more rounds than workers"},
      {5, {2, 1, 64}, "a short last block"},
      {300000, {}, "rounds of the tool's size"},
  };
  // Each case runs on both the process's workers and the lone worker, so sharing and making alone
  // are held to the same text.
  for (Workers* workers : {&process_workers(), &lone_worker()}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.why) + ", workers " + std::to_string(workers->count()));
      std::string made;
      bool whole_rows = true;
      make_rows(
          *workers, c.count,
          [](size_t first, size_t last, std::string& text) {
            for (size_t i = first; i < last; ++i) append_row(i, text);
          },
          [&](std::string_view piece) {
            // Stays true only while every piece handed on is non-empty and ends at a line end, so
            // no row is split between pieces.
            whole_rows = whole_rows && !piece.empty() && piece.back() == '\n';
            made += piece;
          },
          c.blocks);
      EXPECT_TRUE(whole_rows);
      // Comparing with == inside EXPECT_TRUE keeps a failure from printing whole tables of up to
      // megabytes; only their sizes are shown.
      EXPECT_TRUE(made == rows_in_turn(c.count)) << made.size() << " bytes against " << rows_in_turn(c.count).size();
    }
  }
}

TEST(MakeRows, FailureOfARowComesThrough) {
  for (Workers* workers : {&process_workers(), &lone_worker()}) {
    const auto rows = [](size_t first, size_t last, std::string& text) {
      for (size_t i = first; i < last; ++i) {
        if (i == 777) throw std::runtime_error("row 777");
        append_row(i, text);
      }
    };
    std::string made;
    EXPECT_THROW(make_rows(*workers, 2000, rows, [&](std::string_view piece) { made += piece; }, RowBlocks{100, 1, 4}),
                 std::runtime_error);
    // The compare gives 0 only when the pieces received before the failure are exactly a prefix of
    // the table made in turn.
    EXPECT_EQ(rows_in_turn(2000).compare(0, made.size(), made), 0) << "what was given is the table's start";
  }
}

}  // namespace
}  // namespace orv
