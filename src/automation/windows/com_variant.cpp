/*
 * Converts values between the runtime's Variant and COM's VARIANT, and error numbers to and from
 * HRESULTs. FromVariant and ToVariant are the two directions; they hand arrays to FromArray and
 * ToArray, which call them back for each element, and FromVariant hands objects to ObjectOf.
 * StoreThroughReference builds on ToVariant to write into a variable the COM caller owns.
 * Ownership follows COM's rules: a source is left untouched, a filled target owns its contents,
 * and ScopedVariant clears temporaries even when an error is raised.
 */
#include "automation/windows/com_variant.h"

#include <oleauto.h>

#include <vector>

#include "automation/error.h"
#include "automation/windows/com_object.h"
#include "automation/windows/exported_object.h"
#include "automation/windows/wide_text.h"

namespace tw::automation::com {
namespace {

// A VARIANT cleared when the scope ends.
struct ScopedVariant {
  VARIANT value;
  ScopedVariant() { VariantInit(&value); }
  ~ScopedVariant() { VariantClear(&value); }
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
};

[[noreturn]] void RaiseUnsupported(VARTYPE type) {
  Raise(vberr::kTypeMismatch, "Automation",
        "Type mismatch: a COM value of type " + std::to_string(type) + " has no Visual Basic equivalent here");
}

// Unwrapping comes first so that a runtime object which went out to COM returns as itself and not
// inside a second wrapper. A null pointer gives an empty reference, and an object without
// IDispatch raises a type mismatch, since it could not be called by name.
ObjectRef ObjectOf(IUnknown* unknown) {
  if (!unknown) return nullptr;
  if (ObjectRef exported = ExportedObject::Unwrap(unknown)) return exported;
  IDispatch* dispatch = nullptr;
  if (FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    Raise(vberr::kTypeMismatch, "Automation", "Type mismatch: the COM object has no IDispatch");
  }
  ObjectRef object = std::make_shared<ComObject>(dispatch);
  // ComObject holds its own reference, so the one from QueryInterface is released.
  dispatch->Release();
  return object;
}

Variant FromArray(SAFEARRAY* array, VARTYPE element_type) {
  if (!array) return Variant();
  const UINT dimensions = SafeArrayGetDim(array);
  if (dimensions != 1 && dimensions != 2) {
    Raise(vberr::kTypeMismatch, "Automation", "Type mismatch: only one- and two-dimensional arrays cross COM");
  }
  // These starting bounds describe an empty dimension: -1 - 0 + 1 is 0 elements.
  LONG lower[2] = {0, 0}, upper[2] = {-1, -1};
  for (UINT d = 0; d < dimensions; ++d) {
    SafeArrayGetLBound(array, d + 1, &lower[d]);
    SafeArrayGetUBound(array, d + 1, &upper[d]);
  }
  // An element that cannot be read leaves the temporary as VT_EMPTY, because the type is set just
  // after a successful read, and so arrives as Empty.
  auto element = [&](LONG* indexes) {
    ScopedVariant item;
    if (element_type == VT_VARIANT) {
      SafeArrayGetElement(array, indexes, &item.value);
    } else {
      // The element is stored as the VARIANT's own union member.
      if (SUCCEEDED(SafeArrayGetElement(array, indexes, &item.value.lVal))) V_VT(&item.value) = element_type;
    }
    return FromVariant(item.value);
  };
  if (dimensions == 1) {
    // Both bounds are inclusive: 1 to 3 gives 3 - 1 + 1 = 3 elements starting at index 1, so the
    // caller's lower bound survives.
    SafeArray result = SafeArray::Vector(upper[0] - lower[0] + 1, lower[0]);
    for (LONG i = lower[0]; i <= upper[0]; ++i) result.at(i) = element(&i);
    return MakeArray(std::move(result));
  }
  SafeArray result(upper[0] - lower[0] + 1, upper[1] - lower[1] + 1, lower[0], lower[1]);
  for (LONG row = lower[0]; row <= upper[0]; ++row) {
    for (LONG column = lower[1]; column <= upper[1]; ++column) {
      LONG indexes[2] = {row, column};  // in the order of the dimensions, as Visual Basic writes them
      result.at(row, column) = element(indexes);
    }
  }
  return MakeArray(std::move(result));
}

// Makes an array of VARIANTs with the same bounds, which the caller then owns. A one-dimensional
// source keeps its extent in the columns, so its bound comes from there; with two dimensions the
// rows come first, matching FromArray.
SAFEARRAY* ToArray(const SafeArray& source) {
  SAFEARRAYBOUND bounds[2];
  if (source.dimensions() == 1) {
    bounds[0] = {static_cast<ULONG>(source.columns()), source.lower_column()};
  } else {
    bounds[0] = {static_cast<ULONG>(source.rows()), source.lower_row()};
    bounds[1] = {static_cast<ULONG>(source.columns()), source.lower_column()};
  }
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, static_cast<UINT>(source.dimensions()), bounds);
  if (!array) Raise(7, "Automation", "Out of memory making an array for COM");
  auto put = [&](LONG* indexes, const Variant& value) {
    ScopedVariant item;
    ToVariant(value, &item.value);
    SafeArrayPutElement(array, indexes, &item.value);  // copies the element
  };
  if (source.dimensions() == 1) {
    for (LONG i = source.lower_column(); i < source.lower_column() + source.columns(); ++i) put(&i, source.at(i));
  } else {
    for (LONG row = source.lower_row(); row < source.lower_row() + source.rows(); ++row) {
      for (LONG column = source.lower_column(); column < source.lower_column() + source.columns(); ++column) {
        LONG indexes[2] = {row, column};
        put(indexes, source.at(row, column));
      }
    }
  }
  return array;
}

}  // namespace

Variant FromVariant(const VARIANT& source) {
  const VARTYPE type = V_VT(&source);
  if (type == (VT_BYREF | VT_VARIANT)) {
    return V_VARIANTREF(&source) ? FromVariant(*V_VARIANTREF(&source)) : Variant();
  }
  // Other references are followed by VariantCopyInd into a temporary without the flag. This has to
  // precede the array test, since a by-reference array holds a pointer to the array pointer and
  // V_ARRAY would misread it.
  if (type & VT_BYREF) {
    ScopedVariant copy;
    if (FAILED(VariantCopyInd(&copy.value, const_cast<VARIANT*>(&source)))) RaiseUnsupported(type);
    return FromVariant(copy.value);
  }
  if (type & VT_ARRAY) return FromArray(V_ARRAY(&source), static_cast<VARTYPE>(type & VT_TYPEMASK));
  switch (type) {
    case VT_EMPTY:
      return Variant();
    case VT_NULL:
      return Variant::Null();
    case VT_BOOL:
      // COM's true is -1, so the value is compared with VARIANT_FALSE and not with 1.
      return Variant(V_BOOL(&source) != VARIANT_FALSE);
    case VT_I2:
      return Variant(static_cast<int16_t>(V_I2(&source)));
    case VT_UI1:
      // Bytes widen to Integer, which holds the whole range 0..255.
      return Variant(static_cast<int16_t>(V_UI1(&source)));
    case VT_I1:
      return Variant(static_cast<int16_t>(V_I1(&source)));
    case VT_I4:
      return Variant(static_cast<int32_t>(V_I4(&source)));
    case VT_INT:
      return Variant(static_cast<int32_t>(V_INT(&source)));
    case VT_R8:
      return Variant(V_R8(&source));
    case VT_R4:
      return Variant(static_cast<double>(V_R4(&source)));
    case VT_DATE:
      return Variant::Date(V_DATE(&source));
    case VT_BSTR:
      return Variant(FromBstr(V_BSTR(&source)));
    case VT_DISPATCH:
      return Variant(ObjectOf(V_DISPATCH(&source)));
    case VT_UNKNOWN:
      return Variant(ObjectOf(V_UNKNOWN(&source)));
    case VT_ERROR:
      // This error code is how COM marks an omitted optional argument; ToVariant writes the same
      // mark for a missing value.
      if (V_ERROR(&source) == DISP_E_PARAMNOTFOUND) return Variant::Missing();
      return Variant(static_cast<int32_t>(V_ERROR(&source)));
    default:
      break;
  }
  // Other numbers (unsigned, 64-bit, currency, decimal): Long when they fit.
  ScopedVariant converted;
  // A value becomes a Long if converting it back gives an equal value. Currency 2.5 turns into 2,
  // which compares unequal, so it goes on to Double as 2.5; an unsigned 3000000000 overflows VT_I4
  // and also ends as a Double.
  if (SUCCEEDED(VariantChangeType(&converted.value, const_cast<VARIANT*>(&source), 0, VT_I4))) {
    ScopedVariant back;
    if (SUCCEEDED(VariantChangeType(&back.value, &converted.value, 0, type)) &&
        VarCmp(&back.value, const_cast<VARIANT*>(&source), LOCALE_USER_DEFAULT, 0) == VARCMP_EQ) {
      return Variant(static_cast<int32_t>(V_I4(&converted.value)));
    }
  }
  if (SUCCEEDED(VariantChangeType(&converted.value, const_cast<VARIANT*>(&source), 0, VT_R8)))
    return Variant(V_R8(&converted.value));
  RaiseUnsupported(type);
}

// Clears the target first, so it must hold an initialised VARIANT; an uninitialised one would have
// garbage freed. Empty needs no further work, as clearing leaves VT_EMPTY.
void ToVariant(const Variant& value, VARIANT* target) {
  VariantClear(target);
  switch (value.type()) {
    case VarType::kEmpty:
      break;
    case VarType::kNull:
      V_VT(target) = VT_NULL;
      break;
    case VarType::kBoolean:
      V_VT(target) = VT_BOOL;
      V_BOOL(target) = value.ToBoolean() ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VarType::kInteger:
      V_VT(target) = VT_I2;
      V_I2(target) = value.ToInteger();
      break;
    case VarType::kLong:
      V_VT(target) = VT_I4;
      V_I4(target) = value.ToLong();
      break;
    case VarType::kDouble:
      V_VT(target) = VT_R8;
      V_R8(target) = value.ToDouble();
      break;
    case VarType::kDate:
      V_VT(target) = VT_DATE;
      V_DATE(target) = value.ToDate();
      break;
    case VarType::kString:
      V_VT(target) = VT_BSTR;
      V_BSTR(target) = NewBstr(value.StringRef());
      break;
    case VarType::kObject: {
      V_VT(target) = VT_DISPATCH;
      // The pointer is nulled along with the type, so the target can be cleared even if wrapping
      // the object raises. An empty object reference crosses as VT_DISPATCH with null.
      V_DISPATCH(target) = nullptr;
      const ObjectRef& object = value.ObjectValue();
      if (!object) break;
      if (auto* com_object = dynamic_cast<ComObject*>(object.get())) {
        V_DISPATCH(target) = com_object->dispatch();
        // Clearing the target will release the object, so the target needs a reference besides the
        // wrapper's own.
        V_DISPATCH(target)->AddRef();
      } else {
        V_DISPATCH(target) = ExportedObject::Create(object);
      }
      break;
    }
    case VarType::kArray:
      // The type is set after the conversion, which can raise; until then the target stays Empty
      // and does not claim an array it lacks.
      V_ARRAY(target) = ToArray(value.ArrayValue());
      V_VT(target) = VT_ARRAY | VT_VARIANT;
      break;
    case VarType::kMissing:
      V_VT(target) = VT_ERROR;
      V_ERROR(target) = DISP_E_PARAMNOTFOUND;
      break;
  }
}

// Writes a value into the variable behind a by-reference VARIANT, converted to that variable's
// type; a VARIANT without the flag is ignored. Conversion happens before the variable is touched,
// so a value that does not fit leaves the old contents in place.
void StoreThroughReference(const VARIANT& reference, const Variant& value) {
  const VARTYPE type = V_VT(&reference);
  if (!(type & VT_BYREF)) return;
  if (type == (VT_BYREF | VT_VARIANT)) {
    if (V_VARIANTREF(&reference)) ToVariant(value, V_VARIANTREF(&reference));
    return;
  }
  ScopedVariant converted;
  ToVariant(value, &converted.value);
  const VARTYPE base = static_cast<VARTYPE>(type & ~VT_BYREF);
  if (FAILED(VariantChangeType(&converted.value, &converted.value, 0, base))) {
    Raise(vberr::kTypeMismatch, "Automation", "Type mismatch: the value does not fit the caller's variable");
  }
  switch (base) {
    case VT_BSTR:
      // The caller's variable owns its old string, which is freed before the pointer is
      // overwritten.
      SysFreeString(*V_BSTRREF(&reference));
      *V_BSTRREF(&reference) = V_BSTR(&converted.value);
      V_VT(&converted.value) = VT_EMPTY;  // ownership moved to the caller
      break;
    case VT_I2:
      *V_I2REF(&reference) = V_I2(&converted.value);
      break;
    case VT_I4:
      *V_I4REF(&reference) = V_I4(&converted.value);
      break;
    case VT_INT:
      *V_INTREF(&reference) = V_INT(&converted.value);
      break;
    case VT_R8:
      *V_R8REF(&reference) = V_R8(&converted.value);
      break;
    case VT_DATE:
      *V_DATEREF(&reference) = V_DATE(&converted.value);
      break;
    case VT_BOOL:
      *V_BOOLREF(&reference) = V_BOOL(&converted.value);
      break;
    case VT_DISPATCH:
      if (*V_DISPATCHREF(&reference)) (*V_DISPATCHREF(&reference))->Release();
      *V_DISPATCHREF(&reference) = V_DISPATCH(&converted.value);
      // The reference now belongs to the caller's variable; without this reset the temporary would
      // release it at scope end.
      V_VT(&converted.value) = VT_EMPTY;
      break;
    default:
      Raise(vberr::kTypeMismatch, "Automation", "Type mismatch: the caller's variable is of an unsupported type");
  }
}

// Error 13 becomes 0x800A000D. A negative number is taken to be an HRESULT already and passes
// unchanged, while zero and numbers above 65535 become E_FAIL, so the result is always a failure.
HRESULT StatusOfErrorNumber(int32_t number) {
  if (number > 0 && number <= 0xFFFF) return static_cast<HRESULT>(0x800A0000u | static_cast<uint32_t>(number));
  return number < 0 ? static_cast<HRESULT>(number) : E_FAIL;
}

// Undoes the mapping above: 0x800A000D has the control facility and the failure bit, so its low 16
// bits give 13. Other statuses keep their bits and, when they are failures, come out as negative
// numbers.
int32_t ErrorNumberOfStatus(HRESULT status) {
  if (HRESULT_FACILITY(status) == FACILITY_CONTROL && (static_cast<uint32_t>(status) & 0x80000000u)) {
    return static_cast<int32_t>(status & 0xFFFF);
  }
  return static_cast<int32_t>(status);
}

}  // namespace tw::automation::com
