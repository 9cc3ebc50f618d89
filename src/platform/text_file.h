// Text files as the tool reads and writes them. Reading drops carriage returns,
// ends at a byte of value 26 and gives lines of at most 1023 bytes with their line
// end (a longer line comes in pieces). Writing goes out as text, unbuffered.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "numeric/format.h"

namespace orv {

/// Lines of a text file, or of a text held in memory.
class TextLines {
 public:
  static constexpr size_t kMaxLine = 1023;

  /// Opens `path` for reading; a file that does not open (a directory included)
  /// gives a reader whose first read fails with "File is not opened".
  static TextLines open(const std::string& path, std::string name = "fid");
  /// Lines of `text`, read by the same rules as a file's.
  static TextLines from_text(std::string_view text);

  bool is_open() const { return file_ != nullptr || from_memory_; }
  /// The next line with its line end when it has one. False at the end of the file.
  bool next(std::string& line);

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  int next_byte();

  std::unique_ptr<std::FILE, Closer> file_;
  bool from_memory_ = false;
  std::string text_;
  size_t position_ = 0;
  bool ended_ = false;
  std::string name_;
  std::string path_;
};

/// A text file open for writing (created or emptied). Writes into a file that did
/// not open complain on standard error through the facility's warning and go on.
class OutputFile {
 public:
  OutputFile() = default;
  explicit OutputFile(const std::string& path);
  bool is_open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  void write(std::string_view text);
  void print(std::string_view fmt, std::initializer_list<FormatArg> args) { write(format(fmt, args)); }
  void close();

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::string path_;
};

}  // namespace orv
