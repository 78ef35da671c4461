#include "recognition/persisted_rowset.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <pugixml.hpp>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "automation/error.h"
#include "automation/regular_file.h"
#include "recognition/list_file_encoding.h"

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
            CannotRead(path) + "the file does not exist. Run \"tagwright init\" or copy the list into " +
                PathText(path.parent_path()) + ".");
    }
    Raise(vberr::kPathFileAccess, kSource, CannotRead(path) + error.message() + ".");
  }
  // One byte more than the size, to see the end without growing the buffer.
  size_t capacity = static_cast<size_t>(file.size()) + 1;
  PugiBuffer bytes = AllocatePugiBuffer(capacity);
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

}  // namespace

struct PersistedRowset::Parsed {
  std::filesystem::path path;
  pugi::xml_document document;
  std::vector<pugi::xml_node> rows;
};

PersistedRowset::PersistedRowset(const std::filesystem::path& path) : parsed_(std::make_unique<Parsed>()) {
  parsed_->path = path;
  size_t size = 0;
  PugiBuffer text = ReadAsUtf8(path, size);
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

size_t PersistedRowset::row_count() const { return parsed_->rows.size(); }

std::optional<std::string_view> PersistedRowset::Value(size_t row, std::string_view column) const {
  for (const pugi::xml_attribute attribute : parsed_->rows[row].attributes()) {
    if (NameEqualsIgnoringCase(attribute.name(), column)) return std::string_view(attribute.value());
  }
  return std::nullopt;
}

}  // namespace tw::recognition
