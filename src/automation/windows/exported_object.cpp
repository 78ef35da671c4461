/*
 * Lets COM clients call a runtime object through IDispatch. A client turns a member name into an
 * identifier with GetIDsOfNames; Invoke turns it back with NameOf, converts the arguments, calls
 * the object by name and writes by-reference arguments back. Identifiers come from the fixed list
 * when there is one, else from dynamic_names_, which grows with each new name asked for, so such
 * an identifier means something only to the object that gave it out. C++ exceptions from a call
 * end in Invoke as an HRESULT.
 */
#include "automation/windows/exported_object.h"

#include <oleauto.h>

#include <deque>
#include <new>

#include "automation/error.h"
#include "automation/windows/com_errors.h"
#include "automation/windows/com_variant.h"
#include "automation/windows/wide_text.h"

namespace tw::automation::com {
namespace {

// Answered only by ExportedObject: lets the runtime unwrap its own objects.
// {6A0D1C52-93E4-4C7B-9D0E-2B8F4E1A7C31}
const IID kExportedObjectId = {0x6a0d1c52, 0x93e4, 0x4c7b, {0x9d, 0x0e, 0x2b, 0x8f, 0x4e, 0x1a, 0x7c, 0x31}};

// Raised by the constructor and lowered by the destructor, whichever thread they run on.
std::atomic<long> live_objects{0};

// The first name that SameName accepts wins; SIZE_MAX means there is none.
size_t PositionOf(const std::vector<std::string>& names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (SameName(names[i], name)) return i;
  }
  return SIZE_MAX;
}

}  // namespace

IDispatch* ExportedObject::Create(ObjectRef object, const MemberIds* fixed) {
  return new ExportedObject(std::move(object), fixed);
}

ObjectRef ExportedObject::Unwrap(IUnknown* unknown) {
  ExportedObject* exported = nullptr;
  // Other COM objects do not know this identifier and refuse it, which gives nullptr. The pointer
  // can be read as an ExportedObject because QueryInterface hands out `this` through its only
  // base.
  if (!unknown || FAILED(unknown->QueryInterface(kExportedObjectId, reinterpret_cast<void**>(&exported)))) {
    return nullptr;
  }
  ObjectRef object = exported->object_;
  // Gives back the reference QueryInterface added; object_ has to be copied first, since this may
  // be the last one.
  exported->Release();
  return object;
}

long ExportedObject::LiveCount() { return live_objects.load(); }

ExportedObject::ExportedObject(ObjectRef object, const MemberIds* fixed) : object_(std::move(object)), fixed_(fixed) {
  ++live_objects;
}

ExportedObject::~ExportedObject() { --live_objects; }

HRESULT ExportedObject::QueryInterface(REFIID iid, void** result) {
  if (!result) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, kExportedObjectId)) {
    *result = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *result = nullptr;
  return E_NOINTERFACE;
}

ULONG ExportedObject::AddRef() { return ++references_; }

ULONG ExportedObject::Release() {
  // The count is kept in a local because members cannot be read after `delete this`.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// Zero tells clients that there is no type information, so they have to bind by name.
HRESULT ExportedObject::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT ExportedObject::GetTypeInfo(UINT, LCID, ITypeInfo** result) {
  if (result) *result = nullptr;
  return DISP_E_BADINDEX;
}

// With first = 100 and three names, identifiers 100 to 102 are valid. Without a fixed list,
// identifier 1 is dynamic_names_[0].
const std::string* ExportedObject::NameOf(DISPID id) const {
  if (fixed_) {
    const DISPID index = id - fixed_->first;
    return index >= 0 && static_cast<size_t>(index) < fixed_->names.size() ? &fixed_->names[index] : nullptr;
  }
  return id >= 1 && static_cast<size_t>(id) <= dynamic_names_.size() ? &dynamic_names_[id - 1] : nullptr;
}

HRESULT ExportedObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  // Every slot gets a defined value before anything can fail, so a caller never reads a stray
  // identifier.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  const std::string member = Narrow(names[0]);
  if (fixed_) {
    const size_t position = PositionOf(fixed_->names, member);
    if (position == SIZE_MAX) return DISP_E_UNKNOWNNAME;
    ids[0] = fixed_->first + static_cast<DISPID>(position);
  } else {
    size_t position = PositionOf(dynamic_names_, member);
    if (position == SIZE_MAX) {
      dynamic_names_.push_back(member);
      position = dynamic_names_.size() - 1;
    }
    // Identifiers start at 1 because 0 is DISPID_VALUE, the default member.
    ids[0] = static_cast<DISPID>(position + 1);
  }
  // Named arguments: their position in the member's parameter list.
  HRESULT status = S_OK;
  const auto parameters = count > 1 ? object_->ParameterNames(member) : std::nullopt;
  for (UINT i = 1; i < count; ++i) {
    const size_t position = parameters ? PositionOf(*parameters, Narrow(names[i])) : SIZE_MAX;
    if (position == SIZE_MAX) {
      // The loop goes on, so the caller still gets the identifiers of the other arguments along
      // with the failure status.
      status = DISP_E_UNKNOWNNAME;
    } else {
      ids[i] = static_cast<DISPID>(position);
    }
  }
  return status;
}

HRESULT ExportedObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                               EXCEPINFO* exception, UINT* argument_error) {
  if (argument_error) *argument_error = 0;
  const std::string* member = NameOf(id);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  const DISPPARAMS no_parameters{};
  if (!parameters) parameters = const_cast<DISPPARAMS*>(&no_parameters);
  // Property reads and method calls are not told apart: whatever is not a put goes to the object
  // as kCall.
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  try {
    // Named arguments fill the first slots of rgvarg. With cArgs 3 and cNamedArgs 1, slot 0 is the
    // named one, and the positional arguments are read from slot 2, then slot 1.
    const UINT named = parameters->cNamedArgs;
    std::optional<std::vector<std::string>> parameter_names;
    // A deque, because `arguments` and write_back refer to its elements, and adding to a vector
    // could move them.
    std::deque<Variant> variables;  // by-reference arguments, written back after the call
    std::vector<std::pair<const VARIANT*, Variant*>> write_back;
    Arguments arguments;
    auto add = [&](const VARIANT& argument, const std::string* name) {
      if (V_VT(&argument) & VT_BYREF) {
        Variant& variable = variables.emplace_back(FromVariant(argument));
        write_back.emplace_back(&argument, &variable);
        name ? arguments.NamedRef(*name, variable) : arguments.Ref(variable);
      } else {
        name ? arguments.Named(*name, FromVariant(argument)) : arguments.Value(FromVariant(argument));
      }
    };
    // Positional arguments come last in rgvarg, in reverse order.
    for (UINT i = parameters->cArgs; i > named; --i) add(parameters->rgvarg[i - 1], nullptr);
    const VARIANT* put_value = nullptr;
    for (UINT i = 0; i < named; ++i) {
      const DISPID named_id = parameters->rgdispidNamedArgs[i];
      // This identifier marks the value being assigned, not a parameter; it is set aside so that
      // it can be added last.
      if (named_id == DISPID_PROPERTYPUT) {
        put_value = &parameters->rgvarg[i];
        continue;
      }
      if (!parameter_names) parameter_names = object_->ParameterNames(*member);
      if (!parameter_names || named_id < 0 || static_cast<size_t>(named_id) >= parameter_names->size()) {
        // Tells the client which slot of rgvarg was at fault.
        if (argument_error) *argument_error = i;
        return DISP_E_PARAMNOTFOUND;
      }
      add(parameters->rgvarg[i], &(*parameter_names)[named_id]);
    }
    if (put) {
      if (!put_value) return DISP_E_PARAMNOTOPTIONAL;
      // The new value follows any index arguments, whatever its place in rgvarg.
      arguments.Value(FromVariant(*put_value));
    }
    Variant value;
    try {
      value = object_->Invoke(*member, put ? CallKind::kPut : CallKind::kCall, arguments);
    } catch (...) {
      // What the member assigned before it failed stays assigned, as in Visual Basic.
      for (auto& [argument, variable] : write_back) StoreThroughReference(*argument, *variable);
      throw;
    }
    for (auto& [argument, variable] : write_back) StoreThroughReference(*argument, *variable);
    if (result) {
      // The caller may pass memory that was never initialised, and ToVariant clears its target
      // first; clearing stray bytes could free something that is not there.
      VariantInit(result);
      ToVariant(value, result);
    }
    return S_OK;
  } catch (...) {
    // A C++ exception must not cross the COM boundary; this also catches failed conversions of
    // arguments and of the result.
    return ReportCurrentException(exception);
  }
}

}  // namespace tw::automation::com
