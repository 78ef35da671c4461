/*
 * Reads one column from a list file in a single pass, provided the file keeps strictly to the
 * stored layout. ReadStoredColumn cuts the buffer into lines, StoredLayout::Next places each one
 * in the head, rows or tail, and ParseRow splits a row into raw attributes, of which only the
 * wanted one is decoded. Next keeps its place between calls, so it must see each line once and in
 * file order. Any departure from the layout ends the read with false rather than an error.
 */
#include "recognition/stored_layout.h"

#include <array>
#include <cstring>
#include <string>

#include "automation/ascii_text.h"
#include "automation/unicode.h"
#include "recognition/list_file_input.h"
#include "recognition/list_files.h"
#include "system/large_pages.h"

namespace tw::recognition {
namespace {

constexpr std::string_view kRowStart = "<z:row";
constexpr std::string_view kRowEnd = "/>";

// What a byte of a value asks of the reader.
enum ValueByte : uint8_t { kPlain, kEnd, kRefused, kEntity, kMultibyte };

// Bytes not named here stay kPlain, which must remain 0: ReadAttribute ORs eight kinds together
// and takes a zero result to mean that all are plain.
constexpr std::array<uint8_t, 256> kValueBytes = [] {
  std::array<uint8_t, 256> kinds{};
  for (size_t byte = 0x80; byte < 256; ++byte) kinds[byte] = kMultibyte;
  kinds['\''] = kEnd;
  kinds['&'] = kEntity;
  for (const char refused : {'<', '\t', '\r', '\n', '\0'}) kinds[static_cast<uint8_t>(refused)] = kRefused;
  return kinds;
}();

struct Entity {
  std::string_view text;
  char character;
};
// Numeric references such as &#39; are not in the list, so a value that holds one puts the file
// outside the layout.
constexpr Entity kEntities[] = {{"&apos;", '\''}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};

// The predefined entity at the start of `text`, or nullptr.
const Entity* EntityAt(std::string_view text) {
  for (const Entity& entity : kEntities) {
    if (text.starts_with(entity.text)) return &entity;
  }
  return nullptr;
}

constexpr std::array<bool, 256> kNameBytes = [] {
  std::array<bool, 256> name{};
  for (int c = 0; c < 256; ++c) {
    name[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':';
  }
  return name;
}();

bool IsNameCharacter(char c) { return kNameBytes[static_cast<uint8_t>(c)]; }

// Reads the attribute at line[at] (just past its blank), moving `at` past it.
bool ReadAttribute(std::string_view line, size_t& at, StoredAttribute& attribute) {
  const size_t name_begin = at;
  while (at < line.size() && IsNameCharacter(line[at])) ++at;
  // The table admits digits and colons anywhere in a name, so the first character is checked
  // separately. An empty name, as after two blanks in a row, fails here too.
  if (at == name_begin || (line[name_begin] >= '0' && line[name_begin] <= '9') || line[name_begin] == ':') {
    return false;
  }
  attribute.name = line.substr(name_begin, at - name_begin);
  if (line.size() - at < 2 || line[at] != '=' || line[at + 1] != '\'') return false;
  at += 2;
  const size_t value_begin = at;
  for (;;) {
    // Most bytes are plain: eight are looked at before the next branch.
    while (line.size() - at >= 8) {
      uint8_t kinds = 0;
      // A nonzero result says only that one of the eight is special, not which; the switch below
      // then steps singly up to it.
      for (size_t i = 0; i < 8; ++i) kinds |= kValueBytes[static_cast<uint8_t>(line[at + i])];
      if (kinds != kPlain) break;
      at += 8;
    }
    // The line ended before the closing quote.
    if (at == line.size()) return false;
    switch (kValueBytes[static_cast<uint8_t>(line[at])]) {
      case kPlain:
        ++at;
        continue;
      case kEnd:
        attribute.raw_value = line.substr(value_begin, at - value_begin);
        ++at;
        return true;
      case kEntity: {
        const Entity* entity = EntityAt(line.substr(at));
        if (entity == nullptr) return false;
        // The entity is skipped whole but stays in raw_value as written; DecodeValue replaces it
        // later.
        at += entity->text.size();
        continue;
      }
      case kMultibyte: {
        // The whole sequence is checked and stepped over at once, so its continuation bytes are
        // never classified on their own.
        const size_t length = automation::WellFormedUtf8Length(line.substr(at));
        if (length == 0) return false;
        at += length;
        continue;
      }
      default:
        return false;
    }
  }
}

}  // namespace

bool ColumnNameEquals(std::string_view name, std::string_view column) {
  if (name.size() != column.size()) return false;
  for (size_t i = 0; i < column.size(); ++i) {
    if (automation::AsciiLower(name[i]) != automation::AsciiLower(column[i])) return false;
  }
  return true;
}

StoredLayout::Line StoredLayout::Next(std::string_view line) {
  if (outside_) return Line::kOutside;
  // The length of the accounts head governs both kinds, so the database head must have at least as
  // many lines.
  const auto head_lines = ListFileHead(ListKind::kAccounts).size();
  if (head_lines_ < head_lines) {
    unsigned kinds = 0;
    // A kind whose bit has been cleared is not compared again, so a head cannot begin as one kind
    // and end as the other. If line one fits both, the bits stay 3; if line two fits only the
    // database head, they become 2.
    if ((head_kinds_ & 1) && line == ListFileHead(ListKind::kAccounts)[head_lines_]) kinds |= 1;
    if ((head_kinds_ & 2) && line == ListFileHead(ListKind::kDatabase)[head_lines_]) kinds |= 2;
    head_kinds_ = kinds;
    ++head_lines_;
    outside_ = kinds == 0;
    return outside_ ? Line::kOutside : Line::kHead;
  }
  // Rows are accepted only before the first tail line; a later one is compared with the tail and
  // falls outside. A file with no rows goes straight from head to tail.
  if (tail_lines_ == 0 && line.starts_with(kRowStart)) return Line::kRow;
  const auto tail = ListFileTail();
  outside_ = tail_lines_ == tail.size() || line != tail[tail_lines_];
  if (outside_) return Line::kOutside;
  ++tail_lines_;
  return Line::kTail;
}

bool StoredLayout::Complete() const { return !outside_ && tail_lines_ == ListFileTail().size(); }

bool StoredLayout::ParseRow(std::string_view line, std::vector<StoredAttribute>& attributes) {
  attributes.clear();
  if (!line.starts_with(kRowStart)) return false;
  size_t at = kRowStart.size();
  while (at < line.size() && line[at] == ' ') {
    ++at;
    StoredAttribute attribute;
    if (!ReadAttribute(line, at, attribute)) return false;
    // A name given twice is left to the document reader, which decides
    // what a repeat means.
    for (const StoredAttribute& before : attributes) {
      if (before.name == attribute.name) return false;
    }
    attributes.push_back(attribute);
  }
  // Nothing may follow the closing mark. This also turns away an element such as <z:rowset/>,
  // which passes the prefix test but has no blank after it.
  return line.substr(at) == kRowEnd;
}

// The write index never overtakes the read index, because each entity gives one byte for at least
// four. Decoded output is not scanned again: &amp;lt; becomes &lt; and stays so.
size_t StoredLayout::DecodeValue(std::string_view raw, char* out) {
  size_t length = 0;
  for (size_t at = 0; at < raw.size();) {
    const Entity* entity = raw[at] == '&' ? EntityAt(raw.substr(at)) : nullptr;
    if (entity == nullptr) {
      out[length++] = raw[at++];
    } else {
      out[length++] = entity->character;
      at += entity->text.size();
    }
  }
  return length;
}

bool ReadStoredColumn(const std::filesystem::path& path, std::string_view column, StoredColumnSink& sink) {
  automation::RegularFileReader file;
  OpenListFile(path, file);
  sink.Begin(file.size());
  // Lines are taken whole from the buffer; the part of a line at its end
  // moves to the front before the next read. A line longer than the buffer
  // makes it grow.
  std::string buffer;
  buffer.reserve(size_t{64} << 10);
  system::PrepareForFilling(buffer.data(), buffer.capacity());
  buffer.resize(buffer.capacity());
  size_t held = 0;
  StoredLayout layout;
  std::vector<StoredAttribute> attributes;
  std::string decoded;
  size_t row = 0;
  for (;;) {
    // A full buffer with no line feed holds part of one long line. Without growing, the next read
    // would have no room and its zero result would pass for the end of the file.
    if (held == buffer.size()) buffer.resize(buffer.size() * 2);
    const size_t got = ReadListFile(path, file, buffer.data() + held, buffer.size() - held);
    // Leftover bytes at the end mean that the last line had no line feed, which the layout does
    // not allow.
    if (got == 0) return held == 0 && layout.Complete();
    const size_t filled = held + got;
    size_t at = 0;
    for (;;) {
      const void* found = std::memchr(buffer.data() + at, '\n', filled - at);
      if (found == nullptr) break;
      const size_t line_feed = static_cast<size_t>(static_cast<const char*>(found) - buffer.data());
      // The first test keeps the second from looking before the start of the line, where a bare
      // line feed has no CR of its own.
      if (line_feed == at || buffer[line_feed - 1] != '\r') return false;
      const std::string_view line(buffer.data() + at, line_feed - 1 - at);
      at = line_feed + 1;
      const StoredLayout::Line kind = layout.Next(line);
      if (kind == StoredLayout::Line::kOutside) return false;
      if (kind != StoredLayout::Line::kRow) continue;
      if (!StoredLayout::ParseRow(line, attributes)) return false;
      std::optional<std::string_view> value;
      for (const StoredAttribute& attribute : attributes) {
        if (!ColumnNameEquals(attribute.name, column)) continue;
        value = attribute.raw_value;
        if (attribute.raw_value.find('&') != std::string_view::npos) {
          // Decoding never lengthens a value, so the raw size is room enough. The string is reused
          // from row to row, which is why the sink may not keep the view.
          decoded.resize(attribute.raw_value.size());
          decoded.resize(StoredLayout::DecodeValue(attribute.raw_value, decoded.data()));
          value = decoded;
        }
        break;
      }
      // Rows without the column are numbered and reported too, so row numbers match the file's
      // order from 0.
      sink.Value(row++, value);
    }
    held = filled - at;
    // The ranges can overlap, hence memmove. With 10 bytes filled and the last line feed at index
    // 6, the 3 bytes from index 7 move to the front.
    std::memmove(buffer.data(), buffer.data() + at, held);
  }
}

}  // namespace tw::recognition
