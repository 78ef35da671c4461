#include "automation/variant.h"

#include <cmath>
#include <limits>

#include "automation/error.h"
#include "automation/vb_conversions.h"
#include "automation/vb_dates.h"

namespace tw::automation {

namespace {

constexpr const char* kVariantErrorSource = "Variant";

// Being noreturn, it can end a switch branch in functions that must return a value.
[[noreturn]] void Mismatch(VarType from, std::string_view to) {
  Raise(vberr::kTypeMismatch, kVariantErrorSource,
        "Type mismatch: cannot convert " + std::string(TypeNameOf(from)) + " to " + std::string(to));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, so bytes of 0x80 and above must go through
    // unsigned char.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Strips spaces only, not tabs or line breaks. The result is a view into the caller's text.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string_view TypeNameOf(VarType type) {
  switch (type) {
    case VarType::kEmpty: return "Empty";
    case VarType::kNull: return "Null";
    case VarType::kBoolean: return "Boolean";
    case VarType::kInteger: return "Integer";
    case VarType::kLong: return "Long";
    case VarType::kDouble: return "Double";
    case VarType::kDate: return "Date";
    case VarType::kString: return "String";
    case VarType::kObject: return "Object";
    case VarType::kArray: return "Variant()";
    case VarType::kMissing: return "Error";
  }
  return "Unknown";
}

bool Variant::IsNumeric() const {
  switch (type()) {
    case VarType::kBoolean:
    case VarType::kInteger:
    case VarType::kLong:
    case VarType::kDouble:
    case VarType::kDate: return true;
    default: return false;
  }
}

bool Variant::IsNothing() const { return IsEmpty() || (IsObject() && !std::get<ObjectRef>(value_)); }

// Does not convert: a Long raises a type mismatch here, while ToString would format it. The
// reference points into this variant.
const std::string& Variant::StringRef() const {
  if (!IsString()) Mismatch(type(), "String");
  return std::get<std::string>(value_);
}

const ObjectRef& Variant::ObjectValue() const {
  if (!IsObject()) Mismatch(type(), "Object");
  return std::get<ObjectRef>(value_);
}

const SafeArray& Variant::ArrayValue() const {
  if (!IsArray()) Mismatch(type(), "array");
  return *std::get<ArrayRef>(value_);
}

// Gives write access only while this variant is the sole holder. With a second holder the count is
// 2 and the result is nullptr, as it is for a value that is not an array.
SafeArray* Variant::SoleArray() const {
  if (!IsArray()) return nullptr;
  const ArrayRef& array = std::get<ArrayRef>(value_);
  // MakeArray makes the array itself non-const; the handle only promises
  // that sharers see no change, and there is no sharer.
  return array && array.use_count() == 1 ? const_cast<SafeArray*>(array.get()) : nullptr;
}

std::string Variant::ToString() const {
  switch (type()) {
    case VarType::kEmpty: return {};
    case VarType::kNull: Raise(vberr::kInvalidUseOfNull, kVariantErrorSource);
    case VarType::kBoolean: return std::get<bool>(value_) ? "True" : "False";
    case VarType::kInteger: return FormatVbInteger(std::get<int16_t>(value_));
    case VarType::kLong: return FormatVbInteger(std::get<int32_t>(value_));
    case VarType::kDouble: return FormatVbNumber(std::get<double>(value_));
    case VarType::kDate: return FormatVbDate(std::get<DateValue>(value_).serial);
    case VarType::kString: return std::get<std::string>(value_);
    default: Mismatch(type(), "String");
  }
}

double Variant::ToDouble() const {
  switch (type()) {
    case VarType::kEmpty: return 0;
    case VarType::kNull: Raise(vberr::kInvalidUseOfNull, kVariantErrorSource);
    // True is -1 in VB, so ToInteger and ToLong also give -1 for it.
    case VarType::kBoolean: return std::get<bool>(value_) ? -1 : 0;
    case VarType::kInteger: return std::get<int16_t>(value_);
    case VarType::kLong: return std::get<int32_t>(value_);
    case VarType::kDouble: return std::get<double>(value_);
    case VarType::kDate: return std::get<DateValue>(value_).serial;
    case VarType::kString: {
      const std::string& text = std::get<std::string>(value_);
      if (auto number = ParseVbNumber(text)) return *number;
      Raise(vberr::kTypeMismatch, kVariantErrorSource, "Type mismatch: \"" + text + "\" is not a number");
    }
    default: Mismatch(type(), "Double");
  }
}

int16_t Variant::ToInteger() const {
  if (type() == VarType::kInteger) return std::get<int16_t>(value_);
  // A double holds every 32-bit integer exactly, so a Long loses nothing on the way to
  // ToInteger16.
  return ToInteger16(ToDouble());
}

int32_t Variant::ToLong() const {
  if (type() == VarType::kLong) return std::get<int32_t>(value_);
  if (type() == VarType::kInteger) return std::get<int16_t>(value_);
  return ToLong32(ToDouble());
}

bool Variant::ToBoolean() const {
  if (type() == VarType::kBoolean) return std::get<bool>(value_);
  if (type() == VarType::kString) {
    std::string_view text = Trimmed(std::get<std::string>(value_));
    if (EqualsIgnoringCase(text, "True")) return true;
    if (EqualsIgnoringCase(text, "False")) return false;
  }
  return ToDouble() != 0;
}

double Variant::ToDate() const {
  switch (type()) {
    case VarType::kDate: return std::get<DateValue>(value_).serial;
    case VarType::kString: {
      const std::string& text = std::get<std::string>(value_);
      if (auto date = ParseVbDate(text)) return *date;
      Raise(vberr::kTypeMismatch, kVariantErrorSource, "Type mismatch: \"" + text + "\" is not a date");
    }
    default: return ToDouble();
  }
}

const ObjectRef& Variant::ToObject() const {
  // Separates an object that is not set from a wrong type: Empty and a null reference raise
  // kObjectNotSet, while a string goes on to ObjectValue and raises a type mismatch. A returned
  // reference is thus never null.
  if (IsEmpty() || (IsObject() && !std::get<ObjectRef>(value_))) Raise(vberr::kObjectNotSet, kVariantErrorSource);
  return ObjectValue();
}

// Compares the type before the value, without conversion: Integer 1 and Long 1 are not equal.
bool Variant::operator==(const Variant& other) const { return value_ == other.value_; }

namespace {
// Shared by all arrays as the result of reading an element that has no storage yet.
const Variant kEmptyElement;
}

SafeArray::SafeArray(int32_t rows, int32_t columns, int32_t lower_row, int32_t lower_column)
    : rows_(rows), columns_(columns), lower_row_(lower_row), lower_column_(lower_column) {
  if (rows < 0 || columns < 0) Raise(vberr::kSubscriptOutOfRange, "SafeArray");
  // Allocates only the outer list; each row stays empty until at() writes to it. Zero rows or
  // columns are allowed, but then every index raises.
  rows_of_.resize(static_cast<size_t>(rows));
}

SafeArray SafeArray::FromRows(std::vector<VariantRow> rows, int32_t columns, int32_t lower_row,
                              int32_t lower_column) {
  if (rows.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) Raise(vberr::kSubscriptOutOfRange, "SafeArray");
  // Created with no rows so that the constructor checks columns before the cast below, where a
  // negative width would become a huge limit. Rows shorter than columns are accepted and read as
  // padded.
  SafeArray array(0, columns, lower_row, lower_column);
  for (const auto& row : rows) {
    if (row.size() > static_cast<size_t>(columns)) Raise(vberr::kSubscriptOutOfRange, "SafeArray");
  }
  // The count has to be taken before the move empties rows. rows_ must match the size of rows_of_,
  // because Index checks against the former and at() subscripts the latter.
  array.rows_ = static_cast<int32_t>(rows.size());
  array.rows_of_ = std::move(rows);
  return array;
}

// Stored as a single row with lower row bound 0, so the index runs along the columns: Vector(3, 1)
// accepts 1 to 3.
SafeArray SafeArray::Vector(int32_t count, int32_t lower) {
  SafeArray array(1, count, 0, lower);
  array.dimensions_ = 1;
  return array;
}

std::pair<size_t, size_t> SafeArray::Index(int32_t row, int32_t column) const {
  // Subtracting in 64 bits keeps extreme bounds from overflowing. With lower bound 1 and 3 rows,
  // row 3 becomes 2 and passes, while row 4 becomes 3 and raises.
  int64_t r = int64_t{row} - lower_row_;
  int64_t c = int64_t{column} - lower_column_;
  if (r < 0 || r >= rows_ || c < 0 || c >= columns_) Raise(vberr::kSubscriptOutOfRange, "SafeArray");
  return {static_cast<size_t>(r), static_cast<size_t>(c)};
}

Variant& SafeArray::at(int32_t row, int32_t column) {
  const auto [r, c] = Index(row, column);
  VariantRow& stored = rows_of_[r];
  // Even a read through this overload grows the row: offset 4 in a row of 2 elements extends it to
  // 5. Growth may move the elements, so don't hold a reference into the row across another call.
  if (c >= stored.size()) stored.resize(c + 1);
  return stored[c];
}

// Leaves short rows as they are, so reading a const array allocates nothing.
const Variant& SafeArray::at(int32_t row, int32_t column) const {
  const auto [r, c] = Index(row, column);
  const VariantRow& stored = rows_of_[r];
  return c < stored.size() ? stored[c] : kEmptyElement;
}

// Uses the first row, whatever its lower bound; on a two-dimensional array this reaches that row
// alone.
Variant& SafeArray::at(int32_t index) { return at(lower_row_, index); }
const Variant& SafeArray::at(int32_t index) const { return at(lower_row_, index); }

}  // namespace tw::automation
