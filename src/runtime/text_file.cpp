// Line reading and text writing.
#include "runtime/text_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/files.h"
#include "runtime/failure.h"

namespace orv {

TextLines TextLines::open(const std::string& path, std::string name) {
  TextLines lines = unopened(path, std::move(name));
  lines.file_.reset(open_input_file(path));
  return lines;
}

TextLines TextLines::unopened(const std::string& path, std::string name) {
  TextLines lines;
  lines.name_ = std::move(name);
  lines.path_ = path;
  return lines;
}

TextLines TextLines::from_text(std::string_view text) {
  TextLines lines;
  lines.from_memory_ = true;
  lines.text_ = std::string(text);
  return lines;
}

bool TextLines::refill() {
  if (from_memory_) return false;
  constexpr size_t kChunk = 64 * 1024;
  text_.resize(kChunk);
  text_.resize(std::fread(text_.data(), 1, kChunk, file_.get()));  // a read error ends the file too
  position_ = 0;
  return !text_.empty();
}

namespace {

// A byte at which a line stops: its line end, a carriage return (dropped) or
// byte 26 (the end of the text).
bool stops_line(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b <= 26 && (b == '\n' || b == '\r' || b == 26);  // one comparison for most bytes
}

// The first byte of [p, limit) that stops a line, or limit. The bytes go eight at
// a time through a test that a word holds no byte below 27: with every byte b ≥
// 27, b − 27 borrows from no neighbour and sets its high bit only when b has its
// own high bit set, which ~w clears; a byte below 27, the lowest of them, wraps
// and keeps its high bit. A word that holds one (a tab will do) is gone through
// byte by byte.
const char* line_stop(const char* p, const char* limit) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
  for (;;) {
    while (limit - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      if ((w - 27 * kOnes) & ~w & kHigh) break;
      p += 8;
    }
    const char* const word_end = p + std::min<std::ptrdiff_t>(8, limit - p);
    for (; p != word_end; ++p) {
      if (stops_line(*p)) return p;
    }
    if (p == limit) return limit;
  }
}

}  // namespace

bool TextLines::next(std::string_view& line) {
  if (is_open() && !ended_) {
    // A line whole among the held bytes, ended by its line end within kMaxLine
    // bytes, is the view; anything else (a carriage return, byte 26, the end of
    // the chunk, a longer line) is assembled by the rules in line_.
    const char* const held = text_.data();
    const char* const from = held + position_;
    const char* const limit = held + std::min(text_.size(), position_ + kMaxLine);
    const char* const stop = line_stop(from, limit);
    if (stop != limit && *stop == '\n') {
      line_number_ = ++line_ends_;
      line = std::string_view(from, static_cast<size_t>(stop + 1 - from));
      position_ = static_cast<size_t>(stop + 1 - held);
      return true;
    }
  }
  const bool more = next(line_);
  line = line_;
  return more;
}

bool TextLines::next(std::string& line) {
  if (!is_open()) runtime_failure(msg::kFileNotOpened, "read line of " + path_, {{name_, 0, 0}});
  line.clear();
  line_number_ = line_ends_ + 1;
  while (!ended_ && line.size() < kMaxLine) {
    if (position_ == text_.size() && !refill()) {
      ended_ = true;
      break;
    }
    // The held bytes up to a line end, a carriage return or byte 26, as far as
    // the line has room, go over at once.
    const size_t limit = std::min(text_.size(), position_ + (kMaxLine - line.size()));
    const char* const held = text_.data();
    const size_t stop = static_cast<size_t>(line_stop(held + position_, held + limit) - held);
    line.append(text_, position_, stop - position_);
    position_ = stop;
    if (stop == limit) continue;  // the held bytes or the line's room have run out
    const char c = text_[position_++];
    if (c == 26) {
      ended_ = true;
      break;
    }
    if (c == '\n') {
      line += '\n';
      ++line_ends_;
      break;
    }
    // a carriage return is dropped
  }
  return !line.empty();
}

OutputFile::OutputFile(const std::string& path) : path_(path) {
  file_.reset(open_output_text_file(path));
  // An echo file of 100 000 nodes is 13 MB: written in 64 KiB pieces gathered
  // here, each handed to the system at once (a stream buffer of its own would
  // copy every piece once more).
  if (file_) {
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
    held_.reserve(kPiece + TextLines::kMaxLine);  // a line more than a piece, mostly
  }
}

OutputFile::~OutputFile() {
  if (file_) send_held();
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this == &other) return *this;
  if (file_) send_held();
  file_ = std::move(other.file_);
  held_ = std::move(other.held_);
  path_ = std::move(other.path_);
  failed_ = other.failed_;
  return *this;
}

void OutputFile::send_held() {
  if (std::fwrite(held_.data(), 1, held_.size(), file_.get()) != held_.size()) failed_ = true;
  held_.clear();
}

void OutputFile::write(std::string_view text) {
  if (!file_) return;
  if (held_.size() + text.size() < kPiece) {
    held_.append(text);
    return;
  }
  send_held();
  if (text.size() < kPiece) {
    held_.append(text);
  } else if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size()) {  // a whole table at once
    failed_ = true;
  }
}

void OutputFile::print(const LineFormat& line, std::initializer_list<FormatArg> args) {
  if (!file_) return;
  line.append_to(held_, args);
  if (held_.size() >= kPiece) send_held();
}

bool OutputFile::close() {
  if (!file_) return false;
  send_held();
  if (std::fflush(file_.get()) != 0 || std::ferror(file_.get())) failed_ = true;
  if (std::fclose(file_.release()) != 0) failed_ = true;
  return !failed_;
}

}  // namespace orv
