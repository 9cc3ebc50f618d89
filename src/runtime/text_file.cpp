// Line reading and text writing.
#include "runtime/text_file.h"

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
  lines.buffer_ = std::string(text);
  return lines;
}

int TextLines::next_byte() {
  if (position_ == buffer_.size()) {
    if (from_memory_) return EOF;
    buffer_.resize(kChunk);
    buffer_.resize(std::fread(buffer_.data(), 1, kChunk, file_.get()));
    position_ = 0;
    if (buffer_.empty()) return EOF;
  }
  return static_cast<unsigned char>(buffer_[position_++]);
}

bool TextLines::next(std::string& line) {
  if (!is_open()) runtime_failure(msg::kFileNotOpened, "read line of " + path_, {{name_, 0, 0}});
  line.clear();
  line_number_ = line_ends_ + 1;
  while (!ended_ && line.size() < kMaxLine) {
    const int c = next_byte();
    if (c == EOF || c == 26) {
      ended_ = true;
      break;
    }
    if (c == '\r') continue;
    line += static_cast<char>(c);
    if (c == '\n') {
      ++line_ends_;
      break;
    }
  }
  return !line.empty();
}

OutputFile::OutputFile(const std::string& path) : path_(path) { file_.reset(open_output_text_file(path)); }

void OutputFile::write(std::string_view text) {
  if (!file_) return;
  if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size()) failed_ = true;
}

bool OutputFile::close() {
  if (!file_) return false;
  if (std::fflush(file_.get()) != 0 || std::ferror(file_.get())) failed_ = true;
  if (std::fclose(file_.release()) != 0) failed_ = true;
  return !failed_;
}

}  // namespace orv
