/*
 * Exposes the registered action component to COM callers, by vtable and by name. Make creates the
 * component and wraps it in a reference-counted object that hands out its interfaces. Vtable calls
 * on the default interface go through CallByName, which converts the arguments, invokes the member
 * by name and copies the arguments back; IDispatch calls on that interface go to the exported
 * object in late_bound_. ISmartTagAction is served by an inner part with its own dispatch. Calls
 * into the component run inside Guarded, so that the methods can answer with an HRESULT.
 */
#include "action_object.h"

#include <deque>

#include "actions/smart_tag_action.h"
#include "automation/registry.h"
#include "automation/windows/com_variant.h"
#include "automation/windows/exported_object.h"
#include "component_identity.h"

namespace tw::server {
namespace {

using automation::Variant;

// The type library numbers the default interface's members as Visual Basic
// does: 0x60030000 plus the position in the published order, which is the
// order of the component's member table.
const automation::com::MemberIds& DefaultInterfaceIds() {
  // Built on the first call and kept for the life of the process, because the constructor passes
  // its address to the exported object. The first member gets 0x60030000, the third 0x60030002.
  static const automation::com::MemberIds ids{actions::SmartTagActionMeridel::Members().Names(), 0x60030000};
  return ids;
}

// A null pointer becomes a null object reference, so callers may pass optional interfaces straight
// in. Others are wrapped in a VARIANT to reuse the common conversion.
automation::ObjectRef ObjectOf(IUnknown* unknown) {
  if (!unknown) return nullptr;
  VARIANT value;
  VariantInit(&value);
  V_VT(&value) = VT_UNKNOWN;
  V_UNKNOWN(&value) = unknown;  // borrowed: not cleared
  return automation::com::FromVariant(value).ObjectValue();
}

}  // namespace

HRESULT ActionObject::Make(REFIID iid, void** result) {
  auto* object = new ActionObject(automation::CreateObject(kActionProgId));
  // The creation reference keeps the object alive during the query. Release then gives it up: on
  // success the caller holds the only reference, and on failure the object is deleted here.
  const HRESULT status = object->QueryInterface(iid, result);
  object->Release();
  return status;
}

// The later initializers read the member action_, not the parameter, which has been moved from by
// then. This needs action_ to be declared before the other two.
ActionObject::ActionObject(automation::ObjectRef action)
    : action_(std::move(action)),
      smart_tag_action_(automation::QueryInterface<automation::ISmartTagAction>(action_, "ISmartTagAction")),
      late_bound_(automation::com::ExportedObject::Create(action_, &DefaultInterfaceIds())) {}

// Gives back the reference to the exported object that the constructor obtained from Create.
ActionObject::~ActionObject() { late_bound_->Release(); }

HRESULT ActionObject::QueryInterface(REFIID iid, void** result) {
  if (!result) return E_POINTER;
  // IUnknown must give the same pointer on every query, as COM compares objects by it. IDispatch
  // leads to the default interface; the smart tag part has a separate IDispatch of its own.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID__SmartTagActionMeridel)) {
    *result = static_cast<_SmartTagActionMeridel*>(this);
  } else if (IsEqualIID(iid, IID_ISmartTagAction)) {
    *result = static_cast<::ISmartTagAction*>(&smart_tag_action_part_);
  } else if (IsEqualIID(iid, IID_ISupportErrorInfo)) {
    *result = static_cast<ISupportErrorInfo*>(this);
  } else {
    *result = nullptr;
    return E_NOINTERFACE;
  }
  // Counted on the whole object even when the pointer leads to the inner part, since that part is
  // a member and lives exactly as long.
  AddRef();
  return S_OK;
}

ULONG ActionObject::Release() {
  // The count is kept in a local because the members are gone after `delete this`.
  const ULONG left = references_.Remove();
  if (left == 0) delete this;
  return left;
}

HRESULT ActionObject::InterfaceSupportsErrorInfo(REFIID iid) {
  return IsEqualIID(iid, IID__SmartTagActionMeridel) || IsEqualIID(iid, IID_ISmartTagAction) ? S_OK : S_FALSE;
}

HRESULT ActionObject::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) {
  return late_bound_->GetIDsOfNames(iid, names, count, locale, ids);
}

HRESULT ActionObject::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                             EXCEPINFO* exception, UINT* argument_error) {
  return late_bound_->Invoke(id, iid, locale, flags, parameters, result, exception, argument_error);
}

// Every parameter is passed by reference, as Visual Basic does by default, so the method may
// assign to any of them. A null pointer is passed as a missing argument.
HRESULT ActionObject::CallByName(const char* member, std::initializer_list<VARIANT*> parameters, Variant& result) {
  return Guarded([&] {
    // A deque, because adding to its end leaves references to earlier elements valid; a vector
    // could move the variables that `arguments` already refers to.
    std::deque<Variant> variables;
    automation::Arguments arguments;
    for (VARIANT* parameter : parameters) {
      arguments.Ref(variables.emplace_back(parameter ? automation::com::FromVariant(*parameter) : Variant::Missing()));
    }
    // The index advances for null parameters too, to stay in step with `variables`. With {a, null,
    // c}, c receives variables[2].
    auto write_back = [&] {
      size_t i = 0;
      for (VARIANT* parameter : parameters) {
        if (parameter) automation::com::ToVariant(variables[i], parameter);
        ++i;
      }
    };
    try {
      result = action_->Invoke(member, automation::CallKind::kCall, arguments);
    } catch (...) {
      write_back();  // what the method assigned before it failed stays assigned
      throw;
    }
    write_back();
    return S_OK;
  });
}

HRESULT ActionObject::CallReturningText(const char* member, std::initializer_list<VARIANT*> parameters, BSTR* result) {
  // Checked before the call, so a caller without a place for the result gets an error and the
  // method does not run.
  if (!result) return E_POINTER;
  *result = nullptr;
  Variant value;
  const HRESULT status = CallByName(member, parameters, value);
  if (FAILED(status)) return status;
  // The conversion to text can fail after the method has run and its arguments have been written
  // back, so it needs a guard of its own.
  return Guarded([&] { return ReturnText(value.ToString(), result); });
}

HRESULT ActionObject::CallReturningVariant(const char* member, std::initializer_list<VARIANT*> parameters,
                                           VARIANT* result) {
  // Initialized rather than cleared: an output VARIANT holds nothing to free yet, and it stays
  // empty if the call fails. Unlike the text and Boolean forms, this one accepts a null result and
  // still runs the method.
  if (result) VariantInit(result);
  Variant value;
  const HRESULT status = CallByName(member, parameters, value);
  if (FAILED(status) || !result) return status;
  return Guarded([&] {
    automation::com::ToVariant(value, result);
    return S_OK;
  });
}

HRESULT ActionObject::CallReturningBoolean(const char* member, std::initializer_list<VARIANT*> parameters,
                                           VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  Variant value;
  const HRESULT status = CallByName(member, parameters, value);
  if (FAILED(status)) return status;
  // VARIANT_TRUE is -1, not 1, so the C++ bool is translated explicitly.
  return Guarded([&] {
    *result = value.ToBoolean() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

HRESULT ActionObject::InsertPivotTable(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex, VARIANT* properties,
                                       VARIANT* text, VARIANT* xml, VARIANT* str_sql, VARIANT* str_pagefield,
                                       VARIANT* str_rowfield1, VARIANT* str_rowfield2, VARIANT* str_colfield,
                                       VARIANT* str_datafield, BSTR* result) {
  // The list is positional: its order must match the member's own parameters, as no names are
  // passed along.
  return CallReturningText("InsertPivotTable",
                           {verb_id, application_name, oex, properties, text, xml, str_sql, str_pagefield,
                            str_rowfield1, str_rowfield2, str_colfield, str_datafield},
                           result);
}

// ISmartTagAction: its IDispatch is the standard one over its own vtable.

HRESULT ActionObject::SmartTagAction::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  ITypeInfo* type_info = nullptr;
  HRESULT status = TypeInfoOf(IID_ISmartTagAction, &type_info);
  // On failure there is no type information to release. Past this point it is released whatever
  // the lookup returns.
  if (FAILED(status)) return status;
  status = DispGetIDsOfNames(type_info, names, count, ids);
  type_info->Release();
  return status;
}

HRESULT ActionObject::SmartTagAction::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                             VARIANT* result, EXCEPINFO* exception, UINT* argument_error) {
  ITypeInfo* type_info = nullptr;
  HRESULT status = TypeInfoOf(IID_ISmartTagAction, &type_info);
  if (FAILED(status)) return status;
  // DispInvoke calls through the vtable of the pointer it is given, so the cast must name the
  // interface that the type information describes. Late-bound calls thus reach the same methods
  // below as early-bound ones.
  status = DispInvoke(static_cast<::ISmartTagAction*>(this), type_info, id, flags, parameters, result, exception,
                      argument_error);
  type_info->Release();
  return status;
}

HRESULT ActionObject::SmartTagAction::get_SmartTagCaption(INT smart_tag_id, INT locale_id, BSTR* result) {
  return Guarded([&] { return ReturnText(component().SmartTagCaption(smart_tag_id, locale_id), result); });
}

HRESULT ActionObject::SmartTagAction::get_VerbCount(BSTR smart_tag_name, INT* result) {
  return Guarded([&] { return ReturnNumber(component().VerbCount(automation::com::FromBstr(smart_tag_name)), result); });
}

HRESULT ActionObject::SmartTagAction::get_VerbID(BSTR smart_tag_name, INT verb_index, INT* result) {
  return Guarded(
      [&] { return ReturnNumber(component().VerbID(automation::com::FromBstr(smart_tag_name), verb_index), result); });
}

HRESULT ActionObject::SmartTagAction::get_VerbCaptionFromID(INT verb_id, BSTR application_name, INT locale_id,
                                                            BSTR* result) {
  return Guarded([&] {
    return ReturnText(component().VerbCaptionFromID(verb_id, automation::com::FromBstr(application_name), locale_id),
                      result);
  });
}

HRESULT ActionObject::SmartTagAction::get_VerbNameFromID(INT verb_id, BSTR* result) {
  return Guarded([&] { return ReturnText(component().VerbNameFromID(verb_id), result); });
}

HRESULT ActionObject::SmartTagAction::InvokeVerb(INT verb_id, BSTR application_name, IDispatch* target,
                                                 ISmartTagProperties* properties, BSTR text, BSTR xml) {
  return Guarded([&] {
    // The target and the properties may be null and then arrive as null objects. The verb returns
    // nothing, so S_OK only means that it raised no error.
    component().InvokeVerb(verb_id, automation::com::FromBstr(application_name), ObjectOf(target), ObjectOf(properties),
                        automation::com::FromBstr(text), automation::com::FromBstr(xml));
    return S_OK;
  });
}

}  // namespace tw::server
