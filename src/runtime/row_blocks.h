// The text of a large table made side by side: its rows formatted in blocks by
// the process's workers at once and handed on in row order, so that the bytes
// are those of one thread making every row in turn.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/parallel.h"

namespace orv {

/// How a table's rows are shared out among the workers.
struct RowBlocks {
  size_t least_rows = 4096;  // a block has at least this many rows, or the table is made alone
  size_t most_rows = 16384;  // and at most this many: what is held at once stays bounded
};

/// Gives `take` the text of rows [0, count) in row order, in pieces of whole rows
/// of about 64 KiB or more. `rows(first, last, text)` appends the rows [first,
/// last) to `text`. It may run on several threads at once, each on its own rows,
/// so it must only read what they share; `take` runs on the calling thread
/// alone. An exception of `rows` comes through, and the rows of the blocks made
/// with it are not given.
template <class Rows, class Take>
void make_rows(Workers& workers, size_t count, const Rows& rows, const Take& take, RowBlocks blocks = {}) {
  constexpr size_t kPiece = 64 * 1024;
  constexpr size_t kRowBytes = 96;  // what a row is expected to take, to reserve
  const size_t least = std::max<size_t>(blocks.least_rows, 1);
  const size_t sharing = std::min(workers.count(), count / least);
  if (sharing <= 1) {
    constexpr size_t kStep = 256;  // rows made between two looks at the piece's size
    std::string text;
    text.reserve(kPiece + kStep * kRowBytes);
    for (size_t first = 0; first < count; first += kStep) {
      rows(first, std::min(count, first + kStep), text);
      if (text.size() >= kPiece) {
        take(text);
        text.clear();
      }
    }
    if (!text.empty()) take(text);
    return;
  }

  const size_t block = std::min(std::max(blocks.most_rows, least), (count + sharing - 1) / sharing);
  std::vector<std::string> texts(sharing);
  for (std::string& text : texts) text.reserve(block * kRowBytes);
  for (size_t round = 0; round < count; round += block * sharing) {
    workers.run(sharing, [&](size_t w) {
      // The block is made in a string of the task's own: the sizes of strings
      // side by side in the vector would share cache lines between the threads.
      std::string text = std::move(texts[w]);
      text.clear();
      const size_t from = std::min(count, round + w * block);
      const size_t to = std::min(count, from + block);
      if (from < to) rows(from, to, text);
      texts[w] = std::move(text);
    });
    for (const std::string& text : texts) {
      if (!text.empty()) take(text);
    }
  }
}

}  // namespace orv
