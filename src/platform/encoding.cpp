// Character boundaries of CP932 text, on both sides.
#include "platform/encoding.h"

namespace orv {

namespace {

bool is_lead_byte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

size_t complete_cp932_prefix(std::string_view cp932) {
  size_t i = 0;
  while (i < cp932.size()) {
    if (is_lead_byte(static_cast<unsigned char>(cp932[i]))) {
      if (i + 1 >= cp932.size()) return i;
      i += 2;
    } else {
      ++i;
    }
  }
  return i;
}

}  // namespace orv
