// CP932 <-> UTF-8 through iconv, for terminals whose locale uses UTF-8.
#include "platform/encoding.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstring>

namespace orv {

namespace {

// iconv_open signals failure with (iconv_t)-1; a converter left in that state copies its input
// through unchanged.
const iconv_t kNotOpened = reinterpret_cast<iconv_t>(-1);

}  // namespace

TextConverter::TextConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

TextConverter::~TextConverter() {
  if (cd_ != kNotOpened) iconv_close(static_cast<iconv_t>(cd_));
}

std::string TextConverter::convert(std::string_view in) {
  if (cd_ == kNotOpened) return std::string(in);
  const iconv_t cd = static_cast<iconv_t>(cd_);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // each call starts in the initial state
  std::string out;
  // The buffer starts with room for three output bytes per input byte plus 8 (10 bytes in gives
  // 38), and grow() doubles it whenever iconv reports E2BIG.
  out.resize(in.size() * 3 + 8);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  // Resizing may move the buffer, so dst is rebuilt from the count of bytes already written, and
  // those bytes are kept.
  const auto grow = [&] {
    const size_t used = out.size() - dst_left;
    out.resize(out.size() * 2);
    dst = out.data() + used;
    dst_left = out.size() - used;
  };
  while (src_left > 0) {
    // A result other than -1 means all the remaining input was converted.
    if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      grow();
      continue;
    }
    // EILSEQ or EINVAL: pass the byte on as it is.
    if (dst_left == 0) grow();
    *dst++ = *src++;
    --dst_left;
    --src_left;
  }
  // Drops the unused tail of the buffer.
  out.resize(out.size() - dst_left);
  return out;
}

// Each call opens and closes its own converter, so no state is shared between calls.
std::string cp932_to_utf8(std::string_view cp932) { return TextConverter("UTF-8", "CP932").convert(cp932); }

std::string utf8_to_cp932(std::string_view utf8) { return TextConverter("CP932", "UTF-8").convert(utf8); }

bool locale_is_utf8() {
  // Worked out once, at the first call: the codeset is read under the environment's locale, then
  // LC_CTYPE goes back to "C"; a null codeset counts as not UTF-8.
  static const bool utf8 = [] {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    const bool result = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    std::setlocale(LC_CTYPE, "C");
    return result;
  }();
  return utf8;
}

}  // namespace orv
