// Errors across the COM edge, both ways, as Visual Basic carries them:
// DISP_E_EXCEPTION with an EXCEPINFO whose scode is 0x800A0000 | number, and
// IErrorInfo for vtable callers; source and description kept.
#pragma once

#include <oaidl.h>

#include <string_view>

namespace tw::automation::com {

// Raises the runtime's error for a failed IDispatch::Invoke: the exception's
// number, source and description for DISP_E_EXCEPTION (its strings are
// freed), Visual Basic's number for COM's own argument and member failures,
// or the status itself with the system's text.
[[noreturn]] void RaiseCallFailure(HRESULT status, EXCEPINFO& exception, std::string_view type_name,
                                   std::string_view member);

// Raises the runtime's error for a failed vtable call: the callee's
// IErrorInfo when it set one (its source and description, the number from
// the status), else the status with the system's text.
[[noreturn]] void RaiseFailedStatus(HRESULT status, std::string_view what);

// For a COM method that caught the current exception (call only inside a
// catch block): fills `exception` when given (returning DISP_E_EXCEPTION),
// and sets the thread's IErrorInfo (returning the error's own status).
HRESULT ReportCurrentException(EXCEPINFO* exception);

}  // namespace tw::automation::com
