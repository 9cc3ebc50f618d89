// The text of a large table made side by side: its rows formatted in blocks by
// the process's workers at once and handed on in row order, so that the bytes
// are those of one thread making every row in turn.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/parallel.h"

namespace orv {

/// How a table's rows are shared out among the workers.
struct RowBlocks {
  size_t block_rows = 1024;     // the rows of a block, the share that a worker takes at a time
  size_t least_rows = 8192;     // a table of fewer rows is made by the calling thread alone
  size_t round_blocks = 64;     // the blocks made before they are handed on: what is held at once
  size_t row_bytes = 96;        // what a row is expected to take: its block's text is reserved by
                                // the calling thread, so that no worker grows it (every thread
                                // allocates from the one heap, under its lock)
};

/// Gives `take` the text of rows [0, count) in row order, in pieces of whole rows
/// of about 64 KiB or more. `rows(first, last, text)` appends the rows [first,
/// last) to `text`. It may run on several threads at once, each on its own rows,
/// so it must only read what they share; `take` runs on the calling thread
/// alone, while later rows are being made. An exception of `rows` or `take`
/// comes through, and no row after the block it stopped is given.
template <class Rows, class Take>
void make_rows(Workers& workers, size_t count, const Rows& rows, const Take& take, RowBlocks blocks = {}) {
  constexpr size_t kPiece = 64 * 1024;
  const size_t row_bytes = std::max<size_t>(blocks.row_bytes, 1);
  const size_t block = std::max<size_t>(blocks.block_rows, 1);
  if (workers.count() <= 1 || count < std::max(blocks.least_rows, 2 * block)) {
    constexpr size_t kStep = 256;  // rows made between two looks at the piece's size
    std::string text;
    text.reserve(kPiece + kStep * row_bytes);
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

  // The calling thread hands the blocks on in order as they are made, making
  // each itself that no worker has taken yet; the workers take the blocks after.
  // So the writing of one block goes on while the next ones are made.
  enum : int { kFree, kTaken, kMade, kFailed };
  const size_t blocks_in_all = (count + block - 1) / block;
  const size_t round = std::min(std::max<size_t>(blocks.round_blocks, 1), blocks_in_all);
  std::vector<std::string> texts(round);
  for (std::string& text : texts) text.reserve(block * row_bytes);
  const std::unique_ptr<std::atomic<int>[]> states(new std::atomic<int>[round]);
  for (size_t first_block = 0; first_block < blocks_in_all; first_block += round) {
    const size_t in_round = std::min(round, blocks_in_all - first_block);
    for (size_t b = 0; b < in_round; ++b) states[b].store(kFree);
    const auto make = [&](size_t b) {
      // The block is made in a string of the task's own: the sizes of strings
      // side by side in the vector would share cache lines between threads.
      std::string text = std::move(texts[b]);
      text.clear();
      const size_t from = (first_block + b) * block;
      rows(from, std::min(count, from + block), text);
      texts[b] = std::move(text);
    };
    const auto take_free = [&](size_t b) {
      int free = kFree;
      return states[b].compare_exchange_strong(free, kTaken);
    };
    std::atomic<size_t> next{1};  // block 0 the calling thread makes at once
    workers.run(std::min(workers.count(), in_round), [&](size_t task) {
      if (task != 0) {
        for (size_t b = next++; b < in_round; b = next++) {
          if (!take_free(b)) continue;
          try {
            make(b);
          } catch (...) {
            states[b].store(kFailed);
            throw;
          }
          states[b].store(kMade);
        }
        return;
      }
      for (size_t b = 0; b < in_round; ++b) {
        if (take_free(b)) {
          make(b);
        } else {
          int state;
          while ((state = states[b].load()) == kTaken) std::this_thread::yield();
          if (state == kFailed) return;  // its exception comes through the run
        }
        take(texts[b]);
      }
    });
  }
}

}  // namespace orv
