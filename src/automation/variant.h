// The values that cross late-bound calls, with Visual Basic's conversions
// between them. A Variant owns its value; objects and arrays are shared
// handles (an array placed in a Variant is not changed afterwards).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "automation/row_storage.h"

namespace tw::automation {

class Dispatch;
using ObjectRef = std::shared_ptr<Dispatch>;
class SafeArray;
using ArrayRef = std::shared_ptr<const SafeArray>;

enum class VarType : uint8_t { kEmpty, kNull, kBoolean, kInteger, kLong, kDouble, kDate, kString, kObject, kArray, kMissing };

// Visual Basic's name of a type, as TypeName gives it ("Empty", "Integer", ...).
std::string_view TypeNameOf(VarType type);

// An automation date: days since 1899-12-30, the fraction is the time of day.
struct DateValue {
  double serial = 0;
  bool operator==(const DateValue&) const = default;
};

class Variant {
 public:
  Variant() = default;  // Empty
  Variant(bool value) : value_(value) {}
  Variant(int16_t value) : value_(value) {}
  Variant(int32_t value) : value_(value) {}
  Variant(double value) : value_(value) {}
  Variant(DateValue value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(std::string_view value) : value_(std::string(value)) {}
  Variant(const char* value) : value_(std::string(value)) {}
  Variant(ObjectRef value) : value_(std::move(value)) {}
  Variant(ArrayRef value) : value_(std::move(value)) {}

  static Variant Null() { Variant v; v.value_ = NullTag{}; return v; }
  // An optional argument the caller left out.
  static Variant Missing() { Variant v; v.value_ = MissingTag{}; return v; }
  static Variant Date(double serial) { return Variant(DateValue{serial}); }
  // Nothing: an object reference that refers to no object.
  static Variant Nothing() { return Variant(ObjectRef()); }

  VarType type() const { return static_cast<VarType>(value_.index()); }
  bool IsEmpty() const { return type() == VarType::kEmpty; }
  bool IsNull() const { return type() == VarType::kNull; }
  bool IsMissing() const { return type() == VarType::kMissing; }
  bool IsObject() const { return type() == VarType::kObject; }
  bool IsArray() const { return type() == VarType::kArray; }
  bool IsString() const { return type() == VarType::kString; }
  // Boolean, Integer, Long, Double or Date.
  bool IsNumeric() const;
  // True for Nothing and for an Empty variant.
  bool IsNothing() const;

  // Direct access; raises error 13 (type mismatch) for another type.
  const std::string& StringRef() const;
  const ObjectRef& ObjectValue() const;  // Nothing is allowed
  const SafeArray& ArrayValue() const;
  // The array, for a callee that may take its elements instead of copying
  // them, when this Variant holds the only reference to it: no one else can
  // see it change. Null when shared or not an array. (Arrays are made with
  // MakeArray.)
  SafeArray* SoleArray() const;

  // Visual Basic's conversions (CStr, CInt, CLng, CDbl, CBool, CDate). Null
  // raises 94, text that is no number 13, a value out of range 6. Empty
  // converts to "", 0, False and the zero date.
  std::string ToString() const;
  int16_t ToInteger() const;
  int32_t ToLong() const;
  double ToDouble() const;
  bool ToBoolean() const;
  double ToDate() const;
  // The object, or error 91 when it is Nothing and 13 when not an object.
  const ObjectRef& ToObject() const;

  // Same type and same value (objects by identity). For tests and look-ups,
  // not Visual Basic's "=" operator.
  bool operator==(const Variant& other) const;

 private:
  struct NullTag { bool operator==(const NullTag&) const = default; };
  struct MissingTag { bool operator==(const MissingTag&) const = default; };
  std::variant<std::monostate, NullTag, bool, int16_t, int32_t, double, DateValue, std::string, ObjectRef,
               ArrayRef, MissingTag>
      value_;
};

// A row of an array or a worksheet, held in row storage (row_storage.h).
using VariantRow = std::vector<Variant, RowAllocator<Variant>>;

// A one- or two-dimensional array with lower bounds, as Excel's Value of a
// block of cells and Visual Basic's arrays are. Each row keeps its elements
// only up to the last one assigned; the rest of the row reads as Empty, so
// a wide block with short rows costs what its rows hold.
class SafeArray {
 public:
  // A two-dimensional array, rows by columns.
  SafeArray(int32_t rows, int32_t columns, int32_t lower_row = 1, int32_t lower_column = 1);
  // A two-dimensional array of `rows.size()` rows and `columns` columns
  // holding `rows`, taken without copying; raises 9 when a row is longer
  // than `columns`.
  static SafeArray FromRows(std::vector<VariantRow> rows, int32_t columns, int32_t lower_row = 1,
                            int32_t lower_column = 1);
  // A one-dimensional array.
  static SafeArray Vector(int32_t count, int32_t lower = 0);

  int dimensions() const { return dimensions_; }
  int32_t rows() const { return rows_; }
  int32_t columns() const { return columns_; }
  int32_t lower_row() const { return lower_row_; }
  int32_t lower_column() const { return lower_column_; }
  // Element by its subscripts (within the bounds); raises 9 outside them.
  Variant& at(int32_t row, int32_t column);
  const Variant& at(int32_t row, int32_t column) const;
  Variant& at(int32_t index);  // one-dimensional
  const Variant& at(int32_t index) const;
  // The stored elements of the row `offset` rows below the lower bound,
  // from the lower column on; elements past its end are Empty.
  const VariantRow& StoredRow(int32_t offset) const { return rows_of_[static_cast<size_t>(offset)]; }
  // Hands the row's stored elements over, leaving the row Empty.
  VariantRow TakeRow(int32_t offset) { return std::move(rows_of_[static_cast<size_t>(offset)]); }

 private:
  // Zero-based row and column of the subscripts; raises 9 outside the bounds.
  std::pair<size_t, size_t> Index(int32_t row, int32_t column) const;
  int dimensions_ = 2;
  int32_t rows_, columns_, lower_row_, lower_column_;
  std::vector<VariantRow> rows_of_;
};

inline Variant MakeArray(SafeArray array) { return Variant(ArrayRef(std::make_shared<SafeArray>(std::move(array)))); }

}  // namespace tw::automation
