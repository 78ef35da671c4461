// VARIANT <-> Variant, as values cross the COM edge. Objects cross as
// themselves: a real COM object becomes a ComObject, a runtime object becomes
// an ExportedObject, and each unwraps back to what it wraps instead of being
// wrapped twice.
#pragma once

#include <oaidl.h>

#include <cstdint>

#include "automation/variant.h"

namespace tw::automation::com {

// The value of `source`, following by-reference VARIANTs. An omitted
// argument (VT_ERROR DISP_E_PARAMNOTFOUND) is Missing; numbers without a
// runtime type become Long when they fit, else Double. Raises 13 for a type
// the runtime cannot hold.
Variant FromVariant(const VARIANT& source);

// Writes `value` into `target`, which must be initialised (it is cleared
// first). Arrays become SAFEARRAYs of VARIANT with the same bounds.
void ToVariant(const Variant& value, VARIANT* target);

// Stores `value` where a by-reference argument points (VT_BYREF|VT_VARIANT or
// a typed reference, converted to its type); does nothing for a by-value one.
void StoreThroughReference(const VARIANT& reference, const Variant& value);

// Visual Basic's error numbers and COM's status codes: 0x800A0000 | number
// for the numbers 1 to 65535 (what VBScript's Err.Number gives back), the
// status code itself otherwise.
HRESULT StatusOfErrorNumber(int32_t number);
int32_t ErrorNumberOfStatus(HRESULT status);

}  // namespace tw::automation::com
