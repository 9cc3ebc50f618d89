// Failures and warnings of the numerical facility. A failure names the operation
// and the names and sizes of its operands, and ends the process with status -1;
// a warning is reported to the caller, which prints it (with a beep) on standard
// error, and the work goes on.
#pragma once

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

namespace msg {
inline constexpr const char* kIndexOutOfRange = "Index is out of range";
inline constexpr const char* kNotSuitableIndex = "Not a suitable index";
inline constexpr const char* kNotSameSize = "Not same size";
inline constexpr const char* kFileNotOpened = "File is not opened";
inline constexpr const char* kFileNotWritten = "File is not written to the end";
inline constexpr const char* kDivideByZero = "Can't divide by zero";
inline constexpr const char* kNotMatched = "Data is not matched for the format";
inline constexpr const char* kSingular = "Singular: result may be inaccurate";
}  // namespace msg

/// An operand as the failure message shows it: its variable name and size.
struct Operand {
  std::string name;
  long rows = 0;
  long cols = 0;
};

/// Thrown by runtime_failure; the process start prints report() on standard
/// error, beeps and exits with status -1.
class RuntimeFailure : public std::exception {
 public:
  RuntimeFailure(std::string message, std::string operation, std::vector<Operand> operands);
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const { return message_; }
  /// The line of input that was being read, "line N: ..." with its line end,
  /// shown after the operands. The first one given is kept: the innermost
  /// reading knows its line best.
  void name_source_line(std::string text) {
    if (source_line_.empty()) source_line_ = std::move(text);
  }
  /// The text written on standard error, ending in a line end.
  std::string report() const;

 private:
  std::string message_;
  std::string operation_;
  std::vector<Operand> operands_;
  std::string source_line_;
};

/// Ends the process through the facility's failure path.
[[noreturn]] void runtime_failure(std::string_view message, std::string_view operation,
                                  std::initializer_list<Operand> operands = {});

/// "Warning: <message>" and a line end: the text that the caller prints on
/// standard error for a warning, before the console's beep, and that a report
/// repeats; the work goes on.
std::string warning_line(std::string_view message);

}  // namespace orv
