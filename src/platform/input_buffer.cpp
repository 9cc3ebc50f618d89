// Lines and keys from one buffer of standard input.
#include "platform/input_buffer.h"

namespace orv {

bool InputBuffer::take_line(std::string& line) {
  line.clear();
  for (;;) {
    const size_t end = buffer_.find('\n', position_);
    if (end != std::string::npos) {
      line.assign(buffer_, position_, end + 1 - position_);
      position_ = end + 1;
      return true;
    }
    if (!fill()) {
      if (position_ >= buffer_.size()) return false;
      line.assign(buffer_, position_, std::string::npos);
      position_ = buffer_.size();
      return true;
    }
  }
}

int InputBuffer::take_held_byte() {
  return position_ < buffer_.size() ? static_cast<unsigned char>(buffer_[position_++]) : -1;
}

int InputBuffer::take_byte() {
  if (position_ == buffer_.size() && !fill()) return -1;
  return static_cast<unsigned char>(buffer_[position_++]);
}

// Appends what the source has, the bytes already taken dropped first; false at
// the end of the input.
bool InputBuffer::fill() {
  if (ended_) return false;
  if (position_ == buffer_.size()) {
    buffer_.clear();
    position_ = 0;
  }
  const size_t before = buffer_.size();
  while (buffer_.size() == before) {
    if (!more_(buffer_)) {
      ended_ = true;
      return false;
    }
  }
  return true;
}

}  // namespace orv
