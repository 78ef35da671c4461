// The rows a record set serves from memory, kept as SQLite gave them: each
// field is its storage class and number, or its text in one buffer shared
// by the rows. A field becomes the Variant that `Data` hands out only when it
// is read, so loading a contact's records builds no value nobody asks for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "automation/variant.h"
#include "platform/act/record_kinds.h"
#include "platform/act/sqlite_connection.h"

namespace tw::platform::act {

class StoredRows {
 public:
  // `field_count` fields a row.
  explicit StoredRows(size_t field_count) : field_count_(field_count) {}

  size_t size() const { return field_count_ == 0 ? 0 : fields_.size() / field_count_; }
  // Drops every row; the storage is kept for the next load.
  void Clear();
  // Appends the statement's current row: its first field_count columns.
  void Append(const Statement& row);
  // The field as ReadColumn gives it for a field of `type` (field_values.h).
  automation::Variant Value(size_t row, size_t field, FieldType type) const;
  // True when the field holds a number other than 0 (SQLite INTEGER or REAL).
  bool IsNonZeroNumber(size_t row, size_t field) const;
  // Replaces a field with an integer, as a save of that value would store it.
  void SetInteger(size_t row, size_t field, int64_t value);

 private:
  struct Field {
    int storage;           // SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT or SQLITE_TEXT
    uint32_t text_length;  // SQLite keeps no longer value
    union {
      int64_t integer;
      double real;
      uint64_t text_offset;  // into text_
    };
  };
  const Field& At(size_t row, size_t field) const { return fields_[row * field_count_ + field]; }

  size_t field_count_;
  std::vector<Field> fields_;
  std::string text_;
};

}  // namespace tw::platform::act
