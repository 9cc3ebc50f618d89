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
/// reals serve %f %g %G %e and, truncated, %d; texts serve %s. A text is held
/// as a view: the text must outlive the value.
class FormatArg {
 public:
  enum class Kind : unsigned char { kInteger, kReal, kText };
  FormatArg(int v) : kind_(Kind::kInteger), integer_(v) {}
  FormatArg(long v) : kind_(Kind::kInteger), integer_(v) {}
  FormatArg(long long v) : kind_(Kind::kInteger), integer_(v) {}
  FormatArg(unsigned v) : kind_(Kind::kInteger), integer_(v) {}
  FormatArg(double v) : kind_(Kind::kReal), real_(v) {}
  FormatArg(const char* v) : FormatArg(std::string_view(v)) {}
  FormatArg(const std::string& v) : FormatArg(std::string_view(v)) {}
  FormatArg(std::string_view v) : kind_(Kind::kText), size_(v.size()), text_(v.data()) {}

  Kind kind() const { return kind_; }
  /// The value of its kind; another kind gives 0, 0.0 or the empty text.
  long long integer() const { return kind_ == Kind::kInteger ? integer_ : 0; }
  double real() const { return kind_ == Kind::kReal ? real_ : 0.0; }
  std::string_view text() const { return kind_ == Kind::kText ? std::string_view(text_, size_) : std::string_view(); }

 private:
  // A table's row passes a handful of these for every line: one word for the
  // value, one for a text's size.
  Kind kind_;
  size_t size_ = 0;
  union {
    long long integer_;
    double real_;
    const char* text_;
  };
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

  /// How a conversion is written, decided once when the format is read: the
  /// plain %d, %f, %g and %s (a width, a precision, the '-' flag at most) by the
  /// tool's own digit writing, anything else through snprintf.
  enum class Path : unsigned char { kNone, kInteger, kFixed, kShortest, kText, kGeneral };

  /// The bytes written as they are, then a conversion (none after the last bytes).
  struct Piece {
    std::string_view literal;
    char head[16] = {};  // the literal's bytes when it has no more, for a copy of a fixed size
    Path path = Path::kNone;
    bool left = false;  // the '-' flag
    int width = 0;
    int precision = 0;  // the one that applies: 6 for a %f without one, and so on
    Conversion conversion;
  };

 private:
  std::string format_;
  std::vector<Piece> pieces_;
  size_t conversions_ = 0;
};

}  // namespace orv
