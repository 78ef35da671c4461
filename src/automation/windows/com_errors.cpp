/*
 * Translates failures between COM and the runtime in both directions. Going out,
 * ReportCurrentException has CurrentError sort the active C++ exception into a status, source and
 * description, then publishes them as the thread's error object and, if asked, in an EXCEPINFO.
 * Coming in, RaiseCallFailure handles a failed Invoke and RaiseFailedStatus a failed vtable call.
 * Both leave through Raise, so what COM handed them has to be copied and released before that.
 */
#include "automation/windows/com_errors.h"

#include <windows.h>

#include <oleauto.h>

#include <exception>
#include <string>

#include "automation/error.h"
#include "automation/windows/com_variant.h"
#include "automation/windows/wide_text.h"

namespace tw::automation::com {
namespace {

struct ErrorText {
  HRESULT status;
  std::string source;
  std::string description;
};

// Rethrows the active exception to find its type, so it must run while a catch block is handling
// one; a bare throw without one terminates the program. The bad_alloc handler has to precede the
// one for std::exception, its base class, or it would never be reached.
ErrorText CurrentError() {
  try {
    throw;
  } catch (const AutomationError& error) {
    return {StatusOfErrorNumber(error.number()), error.source(), error.description()};
  } catch (const std::bad_alloc&) {
    return {E_OUTOFMEMORY, "Tagwright", "Out of memory"};
  } catch (const std::exception& error) {
    return {StatusOfErrorNumber(vberr::kAutomationError), "Tagwright", error.what()};
  } catch (...) {
    return {E_UNEXPECTED, "Tagwright", "An unexpected failure"};
  }
}

std::string SystemText(HRESULT status) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the buffer
  // argument, hence the cast of a pointer to a pointer and the LocalFree below.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, static_cast<DWORD>(status), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = length ? std::wstring(text, length) : std::wstring();
  if (text) LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r')) wide.pop_back();
  return wide.empty() ? "Automation error" : Narrow(wide);
}

}  // namespace

void RaiseCallFailure(HRESULT status, EXCEPINFO& exception, std::string_view type_name, std::string_view member) {
  const std::string where = std::string(type_name) + "." + std::string(member);
  switch (status) {
    case DISP_E_EXCEPTION: {
      // A callee may postpone filling in the details; this callback supplies them and so must run
      // before the fields are read.
      if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
      // A nonzero wCode is the number itself. Otherwise scode carries it: 0x800A0009 becomes 9.
      const int32_t number = exception.wCode ? exception.wCode : ErrorNumberOfStatus(exception.scode);
      std::string source = FromBstr(exception.bstrSource);
      std::string description = FromBstr(exception.bstrDescription);
      // The strings are already copied and belong to this side of the call. They are freed here
      // because Raise does not return.
      SysFreeString(exception.bstrSource);
      SysFreeString(exception.bstrDescription);
      SysFreeString(exception.bstrHelpFile);
      Raise(number, source.empty() ? std::string(type_name) : source, description);
    }
    case DISP_E_MEMBERNOTFOUND:
      Raise(vberr::kMemberNotSupported, std::string(type_name),
            "Object doesn't support this property or method: " + where);
    case DISP_E_BADPARAMCOUNT:
      Raise(vberr::kWrongArgumentCount, std::string(type_name), "Wrong number of arguments: " + where);
    case DISP_E_PARAMNOTOPTIONAL:
      Raise(vberr::kArgumentNotOptional, std::string(type_name), "Argument not optional: " + where);
    case DISP_E_PARAMNOTFOUND:
      Raise(vberr::kNamedArgumentNotFound, std::string(type_name), "Named argument not found: " + where);
    case DISP_E_TYPEMISMATCH:
      Raise(vberr::kTypeMismatch, std::string(type_name), "Type mismatch in an argument of " + where);
    case DISP_E_OVERFLOW:
      Raise(vberr::kOverflow, std::string(type_name), "Overflow in an argument of " + where);
    default:
      Raise(ErrorNumberOfStatus(status), std::string(type_name), where + " failed: " + SystemText(status));
  }
}

void RaiseFailedStatus(HRESULT status, std::string_view what) {
  IErrorInfo* info = nullptr;
  // GetErrorInfo returns S_FALSE, also a success code, when the thread has no error object, so the
  // test is for S_OK. Fetching the object also clears it from the thread.
  if (GetErrorInfo(0, &info) == S_OK && info) {
    BSTR source = nullptr, description = nullptr;
    info->GetSource(&source);
    info->GetDescription(&description);
    std::string source_text = FromBstr(source), description_text = FromBstr(description);
    SysFreeString(source);
    SysFreeString(description);
    info->Release();
    Raise(ErrorNumberOfStatus(status), source_text.empty() ? std::string(what) : source_text, description_text);
  }
  Raise(ErrorNumberOfStatus(status), std::string(what), std::string(what) + " failed: " + SystemText(status));
}

HRESULT ReportCurrentException(EXCEPINFO* exception) {
  const ErrorText error = CurrentError();
  ICreateErrorInfo* creator = nullptr;
  if (SUCCEEDED(CreateErrorInfo(&creator))) {
    const std::wstring source = Widen(error.source), description = Widen(error.description);
    creator->SetSource(const_cast<LPOLESTR>(source.c_str()));
    creator->SetDescription(const_cast<LPOLESTR>(description.c_str()));
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(creator->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
      // SetErrorInfo keeps its own reference, so both local ones are released.
      SetErrorInfo(0, info);
      info->Release();
    }
    creator->Release();
  }
  if (!exception) return error.status;
  *exception = EXCEPINFO{};
  // wCode stays zero, which tells the receiver to take the number from scode, as RaiseCallFailure
  // does.
  exception->scode = error.status;
  exception->bstrSource = NewBstr(error.source);
  exception->bstrDescription = NewBstr(error.description);
  return DISP_E_EXCEPTION;
}

}  // namespace tw::automation::com
