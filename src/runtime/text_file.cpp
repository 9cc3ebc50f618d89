// Line reading and text writing.
#include "runtime/text_file.h"

#include <algorithm>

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
    size_t stop = position_;
    for (; stop < limit; ++stop) {
      const auto c = static_cast<unsigned char>(held[stop]);
      if (c <= 26 && (c == '\n' || c == '\r' || c == 26)) break;  // one comparison for most bytes
    }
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
  // An echo file of 100 000 nodes is 13 MB: written in 64 KiB pieces, not in
  // stdio's 4 KiB (which takes no size without a buffer of the caller's).
  if (file_) {
    buffer_ = std::make_unique<char[]>(kPiece);
    std::setvbuf(file_.get(), buffer_.get(), _IOFBF, kPiece);
    held_.reserve(kPiece + TextLines::kMaxLine);  // a line more than a piece, mostly
  }
}

OutputFile::~OutputFile() {
  if (file_) send_held();
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this == &other) return *this;
  if (file_) send_held();
  file_.reset();  // closed while its stream's buffer is still there
  buffer_ = std::move(other.buffer_);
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
