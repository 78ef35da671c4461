/*
 * Holds query rows as one flat run of fields, row after row, with their texts joined in a single
 * buffer. Append copies SQLite's current row in, Value builds a Variant from one field on request,
 * and SetInteger overwrites a field in place.
 */
#include "platform/act/stored_rows.h"

#include <sqlite3.h>

#include "automation/vb_dates.h"
#include "platform/act/field_values.h"

namespace tw::platform::act {

using automation::Variant;

// Both are emptied together because the fields hold offsets into text_.
void StoredRows::Clear() {
  fields_.clear();
  text_.clear();
}

void StoredRows::Append(const Statement& row) {
  for (size_t i = 0; i < field_count_; ++i) {
    const int column = static_cast<int>(i);
    Field field{};
    field.storage = row.ColumnType(column);
    switch (field.storage) {
      case SQLITE_NULL: break;
      case SQLITE_INTEGER: field.integer = row.Int(column); break;
      case SQLITE_FLOAT: field.real = row.Double(column); break;
      default: {
        // Text, and a blob read as its bytes, as ReadColumn reads it.
        field.storage = SQLITE_TEXT;
        const std::string_view text = row.Text(column);
        // An offset stays good when text_ grows and moves, where a pointer would not. If text_
        // holds 5 bytes, the next text gets offset 5.
        field.text_offset = text_.size();
        field.text_length = static_cast<uint32_t>(text.size());
        text_.append(text);
      }
    }
    fields_.push_back(field);
  }
}

Variant StoredRows::Value(size_t row, size_t field, FieldType type) const {
  const Field& stored = At(row, field);
  switch (stored.storage) {
    case SQLITE_NULL: return Variant();
    case SQLITE_INTEGER: return IntegerValue(stored.integer);
    case SQLITE_FLOAT: return Variant(stored.real);
    default: {
      const std::string_view text(text_.data() + stored.text_offset, stored.text_length);
      // ISO form is tried before Visual Basic's. Text that neither parser accepts is returned as
      // text, and a number in a date field has already been returned as a number.
      if (type == FieldType::kDate) {
        if (auto date = ParseIsoDate(text)) return Variant::Date(*date);
        if (auto date = automation::ParseVbDate(text)) return Variant::Date(*date);
      }
      return Variant(text);
    }
  }
}

bool StoredRows::IsNonZeroNumber(size_t row, size_t field) const {
  const Field& stored = At(row, field);
  if (stored.storage == SQLITE_INTEGER) return stored.integer != 0;
  return stored.storage == SQLITE_FLOAT && stored.real != 0;
}

void StoredRows::SetInteger(size_t row, size_t field, int64_t value) {
  // With 3 fields a row, field 1 of row 2 is fields_[7]. The integer shares its memory with
  // text_offset, so a replaced text can no longer be reached, though its bytes stay in text_ until
  // Clear.
  Field& stored = fields_[row * field_count_ + field];
  stored.storage = SQLITE_INTEGER;
  stored.integer = value;
}

}  // namespace tw::platform::act
