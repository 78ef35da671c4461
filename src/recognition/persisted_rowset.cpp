#include "recognition/persisted_rowset.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "automation/ascii_text.h"
#include "automation/error.h"
#include "automation/regular_file.h"
#include "recognition/list_file_encoding.h"
#include "recognition/list_file_input.h"
#include "recognition/stored_layout.h"
#include "system/large_pages.h"

namespace tw::recognition {
namespace {

using automation::Raise;
namespace vberr = automation::vberr;

using automation::kComponentErrorSource;

// A buffer from pugixml's allocator, so the document can take it over and
// parse it in place: a list file is then held in memory once, not thrice.
struct PugiFree {
  void operator()(char* bytes) const { pugi::get_memory_deallocation_function()(bytes); }
};
using PugiBuffer = std::unique_ptr<char, PugiFree>;

PugiBuffer AllocatePugiBuffer(size_t size) {
  void* bytes = pugi::get_memory_allocation_function()(std::max<size_t>(size, 1));
  if (bytes == nullptr) throw std::bad_alloc();
  return PugiBuffer(static_cast<char*>(bytes));
}

// The file's text as UTF-8; `size` receives its length in bytes.
PugiBuffer ReadAsUtf8(const std::filesystem::path& path, size_t& size) {
  automation::RegularFileReader file;
  OpenListFile(path, file);
  // One byte more than the size, to see the end without growing the buffer.
  size_t capacity = static_cast<size_t>(file.size()) + 1;
  PugiBuffer bytes = AllocatePugiBuffer(capacity);
  system::PreferLargePages(bytes.get(), capacity);
  system::PopulateForWriting(bytes.get(), capacity);
  size = 0;
  for (;;) {
    if (size == capacity) {
      // The file grew while it was read.
      PugiBuffer larger = AllocatePugiBuffer(capacity * 2);
      std::memcpy(larger.get(), bytes.get(), size);
      bytes = std::move(larger);
      capacity *= 2;
    }
    const size_t got = ReadListFile(path, file, bytes.get() + size, capacity - size);
    if (got == 0) break;
    size += got;
  }

  const std::string_view text(bytes.get(), size);
  if (IsValidUtf8(text)) return bytes;
  const std::string converted = Windows1252ToUtf8(text);
  size = converted.size();
  PugiBuffer utf8 = AllocatePugiBuffer(size);
  std::memcpy(utf8.get(), converted.data(), size);
  return utf8;
}

// Line and column (both from 1, the column in characters) of a byte offset.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1;
  size_t line_start = 0;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  size_t column = 1;
  for (size_t i = line_start; i < offset; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
  }
  return {line, column};
}

// Column names are ASCII; the lookup ignores case as ADO's field lookup does.
bool NameEqualsIgnoringCase(const char* name, std::string_view column) {
  for (const char wanted : column) {
    const char have = *name++;
    if (have == '\0' || automation::AsciiLower(have) != automation::AsciiLower(wanted)) return false;
  }
  return *name == '\0';
}

// A file in the stored layout, its values decoded in place in its text.
class StoredLayoutReader {
 public:
  struct Attribute {
    std::string_view name;
    std::string_view value;
  };

  // Returns false, with the tables in no particular state, when the text
  // is not in the stored layout.
  bool Read(char* text, size_t size) {
    text_ = text;
    // A written row line takes some 40 bytes for its two attributes;
    // reserving by that spares the copies of a growing table.
    attributes_.reserve(size / 20);
    row_begin_.reserve(size / 40 + 1);
    row_begin_.push_back(0);
    StoredLayout layout;
    std::vector<StoredAttribute> row;
    for (size_t at = 0; at < size;) {
      const void* found = std::memchr(text + at, '\n', size - at);
      if (found == nullptr) return false;
      const auto line_feed = static_cast<size_t>(static_cast<const char*>(found) - text);
      if (line_feed == at || text[line_feed - 1] != '\r') return false;
      const std::string_view line(text + at, line_feed - 1 - at);
      at = line_feed + 1;
      const StoredLayout::Line kind = layout.Next(line);
      if (kind == StoredLayout::Line::kOutside) return false;
      if (kind != StoredLayout::Line::kRow) continue;
      if (!StoredLayout::ParseRow(line, row)) return false;
      for (const StoredAttribute& attribute : row) {
        char* const value = text + (attribute.raw_value.data() - text);
        const size_t length = StoredLayout::DecodeValue(attribute.raw_value, value);
        decoded_in_place_ = decoded_in_place_ || length != attribute.raw_value.size();
        attributes_.push_back(AttributeSpan{Offset(attribute.name.data()), static_cast<uint32_t>(attribute.name.size()),
                                            Offset(value), static_cast<uint32_t>(length)});
      }
      row_begin_.push_back(static_cast<uint32_t>(attributes_.size()));
    }
    return layout.Complete();
  }

  size_t row_count() const { return row_begin_.size() - 1; }
  // True when Read has changed the text.
  bool decoded_in_place() const { return decoded_in_place_; }
  // Calls `visit` with each attribute of the row, in order, until it returns true.
  template <class Visit>
  void ForEachAttribute(size_t row, Visit visit) const {
    for (uint32_t i = row_begin_[row]; i < row_begin_[row + 1]; ++i) {
      const AttributeSpan& span = attributes_[i];
      if (visit(Attribute{std::string_view(text_ + span.name_begin, span.name_size),
                          std::string_view(text_ + span.value_begin, span.value_size)})) {
        return;
      }
    }
  }

 private:
  // Where an attribute lies in the text; half the size of the views.
  struct AttributeSpan {
    uint32_t name_begin;
    uint32_t name_size;
    uint32_t value_begin;
    uint32_t value_size;
  };

  uint32_t Offset(const char* at) const { return static_cast<uint32_t>(at - text_); }

  char* text_ = nullptr;
  bool decoded_in_place_ = false;
  std::vector<AttributeSpan> attributes_;
  std::vector<uint32_t> row_begin_;  // row r's attributes: [row_begin_[r], row_begin_[r + 1])
};

}  // namespace

struct PersistedRowset::Parsed {
  std::filesystem::path path;
  // A file in the stored layout: its text and the reader's tables.
  PugiBuffer text;
  StoredLayoutReader stored;
  bool in_stored_layout = false;
  // Any other file: the document.
  pugi::xml_document document;
  std::vector<pugi::xml_node> rows;
};

PersistedRowset::PersistedRowset(const std::filesystem::path& path) : parsed_(std::make_unique<Parsed>()) {
  parsed_->path = path;
  size_t size = 0;
  PugiBuffer text = ReadAsUtf8(path, size);
  if (size < UINT32_MAX && parsed_->stored.Read(text.get(), size)) {
    parsed_->text = std::move(text);
    parsed_->in_stored_layout = true;
    return;
  }
  // The text the stored-layout reader has changed is read afresh.
  if (parsed_->stored.decoded_in_place()) text = ReadAsUtf8(path, size);
  parsed_->stored = StoredLayoutReader();
  // The document frees the buffer, also when parsing fails.
  const pugi::xml_parse_result result = parsed_->document.load_buffer_inplace_own(
      text.release(), size, pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    // Parsing in place has changed the text; find the position in a fresh copy.
    const PugiBuffer original = ReadAsUtf8(path, size);
    const auto [line, column] =
        LineAndColumn(std::string_view(original.get(), size), static_cast<size_t>(result.offset));
    Raise(vberr::kRowsetFormat, kComponentErrorSource,
          CannotRead(path) + "it is not well-formed XML (line " + std::to_string(line) + ", column " +
              std::to_string(column) + ": " + result.description() + ").");
  }
  const pugi::xml_node data = parsed_->document.document_element().child("rs:data");
  if (!data) {
    Raise(vberr::kRowsetFormat, kComponentErrorSource,
          CannotRead(path) + "it is not a persisted rowset (it has no rs:data element).");
  }
  for (const pugi::xml_node row : data.children("z:row")) parsed_->rows.push_back(row);
}

PersistedRowset::~PersistedRowset() = default;

const std::filesystem::path& PersistedRowset::path() const { return parsed_->path; }

size_t PersistedRowset::row_count() const {
  return parsed_->in_stored_layout ? parsed_->stored.row_count() : parsed_->rows.size();
}

std::optional<std::string_view> PersistedRowset::Value(size_t row, std::string_view column) const {
  if (parsed_->in_stored_layout) {
    std::optional<std::string_view> value;
    parsed_->stored.ForEachAttribute(row, [&](const StoredLayoutReader::Attribute& attribute) {
      if (ColumnNameEquals(attribute.name, column)) value = attribute.value;
      return value.has_value();
    });
    return value;
  }
  for (const pugi::xml_attribute attribute : parsed_->rows[row].attributes()) {
    if (NameEqualsIgnoringCase(attribute.name(), column)) return std::string_view(attribute.value());
  }
  return std::nullopt;
}

}  // namespace tw::recognition
