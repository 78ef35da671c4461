#include "recognition/persisted_rowset.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <pugixml.hpp>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "automation/error.h"
#include "automation/regular_file.h"
#include "recognition/list_file_encoding.h"
#include "recognition/list_files.h"
#include "system/large_pages.h"

namespace tw::recognition {
namespace {

using automation::Raise;
namespace vberr = automation::vberr;

constexpr const char* kSource = "Tagwright";

std::string PathText(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::string CannotRead(const std::filesystem::path& path) {
  return "Cannot read the list file \"" + PathText(path) + "\": ";
}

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
  if (const std::error_code error = file.Open(path)) {
    if (error == std::errc::no_such_file_or_directory) {
      Raise(vberr::kFileNotFound, kSource,
            CannotRead(path) + "the file does not exist. Make the lists with tagwright init, or copy them into " +
                PathText(path.parent_path()) + ".");
    }
    Raise(vberr::kPathFileAccess, kSource, CannotRead(path) + error.message() + ".");
  }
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
    size_t got = 0;
    if (const std::error_code error = file.Read(bytes.get() + size, capacity - size, got)) {
      Raise(vberr::kPathFileAccess, kSource, CannotRead(path) + error.message() + ".");
    }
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

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Column names are ASCII; the lookup ignores case as ADO's field lookup does.
bool NameEqualsIgnoringCase(const char* name, std::string_view column) {
  for (const char wanted : column) {
    const char have = *name++;
    if (have == '\0' || FoldAscii(have) != FoldAscii(wanted)) return false;
  }
  return *name == '\0';
}

bool EqualIgnoringCase(std::string_view name, std::string_view column) {
  if (name.size() != column.size()) return false;
  for (size_t i = 0; i < column.size(); ++i) {
    if (FoldAscii(name[i]) != FoldAscii(column[i])) return false;
  }
  return true;
}

// The list files the component writes, read in one pass without building a
// document: the head lines of either list kind, row lines of the form
// <z:row NAME='VALUE' .../>, the tail lines, each line ending with CR LF.
// A value may hold any character but the quote, '<', '&' outside the five
// predefined entities, tab, CR, LF and NUL. Such a file is well-formed XML
// whose rows and values are exactly what the document reader finds; any
// other file goes to the document reader, which also words every error.
class StoredLayoutReader {
 public:
  struct Attribute {
    std::string_view name;
    std::string_view value;
  };
  // Where an attribute lies in the text; half the size of the views.
  struct AttributeSpan {
    uint32_t name_begin;
    uint32_t name_size;
    uint32_t value_begin;
    uint32_t value_size;
  };

  // Values are decoded in place in `text`. Returns false, with the tables
  // in no particular state, when the text is not in the stored layout.
  bool Read(char* text, size_t size) {
    text_ = text;
    at_ = 0;
    size_ = size;
    // A written row line takes some 40 bytes for its two attributes;
    // reserving by that spares the copies of a growing table.
    attributes_.reserve(size / 20);
    row_begin_.reserve(size / 40 + 1);
    system::PreferLargePages(attributes_);
    system::PreferLargePages(row_begin_);
    if (!SkipLines(ListFileHead(ListKind::kAccounts)) && !SkipLines(ListFileHead(ListKind::kDatabase))) return false;
    row_begin_.push_back(0);
    while (Skip("<z:row")) {
      while (Skip(" ")) {
        if (!ReadAttribute()) return false;
      }
      if (!Skip("/>\r\n") || HasRepeatedName(row_begin_.back())) return false;
      row_begin_.push_back(static_cast<uint32_t>(attributes_.size()));
    }
    return SkipLines(ListFileTail()) && at_ == size_;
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
  bool Skip(std::string_view expected) {
    if (std::string_view(text_ + at_, size_ - at_).substr(0, expected.size()) != expected) return false;
    at_ += expected.size();
    return true;
  }

  bool SkipLines(std::span<const std::string_view> lines) {
    const size_t start = at_;
    for (std::string_view line : lines) {
      if (!Skip(line) || !Skip("\r\n")) {
        at_ = start;
        return false;
      }
    }
    return true;
  }

  // Left to the document reader, which decides what a repeat means.
  bool HasRepeatedName(size_t row_begin) const {
    auto name = [&](size_t i) { return std::string_view(text_ + attributes_[i].name_begin, attributes_[i].name_size); };
    for (size_t i = row_begin; i < attributes_.size(); ++i) {
      for (size_t j = row_begin; j < i; ++j) {
        if (name(i) == name(j)) return true;
      }
    }
    return false;
  }

  static bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':';
  }

  bool ReadAttribute() {
    const size_t name_begin = at_;
    while (at_ < size_ && IsNameCharacter(text_[at_])) ++at_;
    const size_t name_end = at_;
    const char first = name_begin < size_ ? text_[name_begin] : '0';
    if (name_end == name_begin || (first >= '0' && first <= '9') || first == ':') return false;
    if (!Skip("='")) return false;
    // Decoding only shortens the value, so it is written over itself.
    char* const value = text_ + at_;
    size_t length = 0;
    for (;;) {
      if (at_ == size_) return false;
      const char c = text_[at_];
      if (c == '\'') break;
      if (c == '<' || c == '\t' || c == '\r' || c == '\n' || c == '\0') return false;
      if (c == '&') {
        const char decoded = DecodeEntity();
        if (decoded == '\0') return false;
        value[length++] = decoded;
        decoded_in_place_ = true;
        continue;
      }
      value[length++] = c;
      ++at_;
    }
    ++at_;
    attributes_.push_back(AttributeSpan{static_cast<uint32_t>(name_begin), static_cast<uint32_t>(name_end - name_begin),
                                        static_cast<uint32_t>(value - text_), static_cast<uint32_t>(length)});
    return true;
  }

  // The character of a predefined entity at at_, moving past it; '\0' for
  // anything else.
  char DecodeEntity() {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&apos;", '\''}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    for (const auto& [entity, character] : kEntities) {
      if (Skip(entity)) return character;
    }
    return '\0';
  }

  char* text_ = nullptr;
  size_t at_ = 0;
  size_t size_ = 0;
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
    Raise(vberr::kRowsetFormat, kSource,
          CannotRead(path) + "it is not well-formed XML (line " + std::to_string(line) + ", column " +
              std::to_string(column) + ": " + result.description() + ").");
  }
  const pugi::xml_node data = parsed_->document.document_element().child("rs:data");
  if (!data) {
    Raise(vberr::kRowsetFormat, kSource,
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
      if (EqualIgnoringCase(attribute.name, column)) value = attribute.value;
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
