// The layout the component writes its list files in, read without building
// a document: the head lines of either list kind, one line per row of the
// form <z:row NAME='VALUE' .../>, the tail lines, each line ending with
// CR LF. A value may hold any character but the quote, '<', '&' outside the
// five predefined entities, tab, CR, LF and NUL, and is well-formed UTF-8.
// Such a file is well-formed XML whose rows and values are exactly what the
// document reader finds; readers hand any other file to the document
// reader, which also words every error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tw::recognition {

// An attribute of a row line as written: its value's entities not decoded.
struct StoredAttribute {
  std::string_view name;
  std::string_view raw_value;
};

// Follows a file through the layout, a line at a time.
class StoredLayout {
 public:
  enum class Line { kHead, kRow, kTail, kOutside };

  // Where the file's next line (without its CR LF) stands: a kRow line is
  // one that starts as a row does, and is in the layout only if ParseRow
  // takes it. After kOutside, every line is kOutside.
  Line Next(std::string_view line);
  // True when the lines so far make a whole file, the tail included.
  bool Complete() const;

  // The attributes of a row line (without its CR LF), in order. False when
  // the line is not a row of the layout: a character or entity a value may
  // not hold, a value that is not well-formed UTF-8, a name given twice.
  static bool ParseRow(std::string_view line, std::vector<StoredAttribute>& attributes);
  // Writes the value of a raw value that ParseRow took, its entities
  // decoded, at `out` (which may be raw.data(): decoding only shortens) and
  // returns its length.
  static size_t DecodeValue(std::string_view raw, char* out);

 private:
  size_t head_lines_ = 0;
  unsigned head_kinds_ = 3;  // bit per list kind whose head the lines so far match
  size_t tail_lines_ = 0;
  bool outside_ = false;
};

// Column names are ASCII; they match without regard to case, as ADO's
// field lookup does.
bool ColumnNameEquals(std::string_view name, std::string_view column);

// What ReadStoredColumn hands over.
class StoredColumnSink {
 public:
  virtual ~StoredColumnSink() = default;
  // The file's size, before any value.
  virtual void Begin(uint64_t file_bytes) = 0;
  // Row `row`'s value of the column, decoded, or nullopt when the row has
  // none (a null value). The view lasts for the call only.
  virtual void Value(size_t row, std::optional<std::string_view> value) = 0;
};

// Reads the values of `column` (named in any case) of every row of the list
// file at `path` in one pass through a buffer of a few pages, for a file in
// the stored layout. Returns false when the file leaves the layout, which
// may be after some values were handed: the caller then reads the file
// through the document reader. Raises the open and read errors of
// OpenListFile and ReadListFile.
bool ReadStoredColumn(const std::filesystem::path& path, std::string_view column, StoredColumnSink& sink);

}  // namespace tw::recognition
