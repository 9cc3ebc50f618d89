// Formatted output in the facility's way: C printf conversions, type-checked at
// run time, with an infinite value printed as "+INF" or "-INF" and a value that is
// not a number as "+NAN" or "-NAN" (in the conversion's width).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

/// One value for a conversion. Integers serve %d and, converted, %f %g %e;
/// reals serve %f %g %G %e and, truncated, %d; texts serve %s.
class FormatArg {
 public:
  enum class Kind { kInteger, kReal, kText };
  FormatArg(int v) : kind_(Kind::kInteger), integer_(v) {}
  FormatArg(long v) : kind_(Kind::kInteger), integer_(v) {}
  FormatArg(long long v) : kind_(Kind::kInteger), integer_(v) {}
  FormatArg(unsigned v) : kind_(Kind::kInteger), integer_(v) {}
  FormatArg(double v) : kind_(Kind::kReal), real_(v) {}
  FormatArg(const char* v) : kind_(Kind::kText), text_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::kText), text_(v) {}
  FormatArg(std::string_view v) : kind_(Kind::kText), text_(v) {}

  Kind kind() const { return kind_; }
  long long integer() const { return integer_; }
  double real() const { return real_; }
  std::string_view text() const { return text_; }

 private:
  Kind kind_;
  long long integer_ = 0;
  double real_ = 0.0;
  std::string_view text_;
};

/// printf-style formatting of `args` by `format`. A conversion without a value,
/// or a text given to a number conversion, is a programming error (std::logic_error).
std::string format(std::string_view format, std::initializer_list<FormatArg> args);

/// A format read once and applied to many lines (a table's row, an echo line):
/// the same text as format() with the same format, without reading the format
/// again for every line. A bad format throws std::logic_error when it is built.
class LineFormat {
 public:
  explicit LineFormat(std::string_view format);
  LineFormat(const LineFormat&) = delete;
  LineFormat& operator=(const LineFormat&) = delete;

  std::string operator()(std::initializer_list<FormatArg> args) const;
  /// The formatted text appended to `out`.
  void append_to(std::string& out, std::initializer_list<FormatArg> args) const;

  /// One conversion as read from the format; its texts point into the format.
  struct Conversion {
    std::string_view flags;
    int width = 0;
    int precision = -1;  // -1: none given
    std::string_view precision_text;
    char letter = 0;
  };

 private:
  // The bytes written as they are, then a conversion (none after the last bytes).
  struct Piece {
    std::string_view literal;
    bool has_conversion = false;
    Conversion conversion;
  };
  std::string format_;
  std::vector<Piece> pieces_;
};

}  // namespace orv
