// Text files as the tool reads and writes them. Reading drops carriage returns,
// ends at a byte of value 26 and gives lines of at most 1023 bytes with their line
// end (a longer line comes in pieces). Writing goes out as text through a buffer,
// on Windows with CR LF line ends; a write or a close that fails is remembered,
// for the caller to report.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/format.h"

namespace orv {

/// Lines of a text file, or of a text held in memory.
class TextLines {
 public:
  static constexpr size_t kMaxLine = 1023;

  /// Opens `path` for reading; a file that does not open (a directory included)
  /// gives a reader whose first read fails with "File is not opened".
  static TextLines open(const std::string& path, std::string name = "fid");
  /// A reader of a file that was refused before its opening: its first read fails
  /// with "File is not opened", as open()'s does for a file that does not open.
  static TextLines unopened(const std::string& path, std::string name = "fid");
  /// Lines of `text`, read by the same rules as a file's.
  static TextLines from_text(std::string_view text);

  bool is_open() const { return file_ != nullptr || from_memory_; }
  /// The next line with its line end when it has one. False at the end of the file.
  bool next(std::string& line);
  /// The same line as a view, valid until the next read: into the bytes held
  /// when the line lies whole among them, as most lines do, so that it is not
  /// copied.
  bool next(std::string_view& line);
  /// The 1-based number in the file of the line that next() gave last; the
  /// pieces of a line longer than kMaxLine bytes carry the number of their line.
  long line_number() const { return line_number_; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // Brings the next bytes of the file into text_; false at its end, and always
  // for a text held in memory.
  bool refill();

  std::unique_ptr<std::FILE, Closer> file_;
  bool from_memory_ = false;
  std::string text_;  // the whole text held in memory, or the chunk of the file read last
  size_t position_ = 0;  // the next byte of text_ to take
  bool ended_ = false;
  long line_ends_ = 0;  // line ends given so far
  long line_number_ = 0;
  std::string line_;  // the line that next(std::string_view&) gave, where it is not a view into text_
  std::string name_;
  std::string path_;
};

/// A text file open for writing (created or emptied), written through a buffer.
/// Writes into a file that did not open are dropped; is_open() tells the caller.
/// The lines gather in the file's own buffer and go to the stream in pieces of
/// 64 KiB: a report or an echo file of a large network is written a line at a
/// time, and a call of the stream for every line would cost more than its text.
/// What is held is written when the file is closed or destroyed.
class OutputFile {
 public:
  OutputFile() = default;
  explicit OutputFile(const std::string& path);
  OutputFile(OutputFile&&) = default;
  /// Writes out and closes the file held before.
  OutputFile& operator=(OutputFile&& other) noexcept;
  ~OutputFile();
  bool is_open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  void write(std::string_view text);
  void print(std::string_view fmt, std::initializer_list<FormatArg> args) { write(format(fmt, args)); }
  /// The line formatted straight into the file's buffer.
  void print(const LineFormat& line, std::initializer_list<FormatArg> args);
  /// Flushes and closes; true when every write and the close went through.
  bool close();
  /// True when a write or the close of an open file has failed (a full disk).
  bool failed() const { return failed_; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  static constexpr size_t kPiece = 64 * 1024;
  // Hands what is held to the stream.
  void send_held();

  std::unique_ptr<std::FILE, Closer> file_;
  std::string held_;  // the bytes written since the last piece went to the stream
  std::string path_;
  bool failed_ = false;
};

}  // namespace orv
