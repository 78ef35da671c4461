/*
 * Runs late-bound calls on a COM object through IDispatch. Invoke sorts the argument slots into
 * put value, named and positional ones, has IdentifiersOf resolve the names, builds DISPPARAMS
 * from converted VARIANTs, makes the call, copies by-reference results back and then returns the
 * value or raises. The converted values live in two VariantLists until the call is over, while the
 * array handed to COM holds plain copies of them or pointers to them.
 */
#include "automation/windows/com_object.h"

#include <dispex.h>

#include <deque>
#include <vector>

#include "automation/error.h"
#include "automation/windows/com_errors.h"
#include "automation/windows/com_variant.h"
#include "automation/windows/wide_text.h"

namespace tw::automation::com {
namespace {

// IDispatchEx, which mingw-w64's uuid library lacks.
const IID kDispatchExId = {0xa6ef9860, 0xc720, 0x11d0, {0x93, 0x37, 0x00, 0xa0, 0xc9, 0x0d, 0xca, 0xa9}};

// Owns the VARIANTs of one call and clears them when the scope ends, also when an error is raised
// midway. Bitwise copies of its items must not be cleared as well, or strings and references would
// be freed twice.
struct VariantList {
  std::deque<VARIANT> items;  // stable addresses for by-reference arguments
  VARIANT& Add() {
    VARIANT& item = items.emplace_back();
    VariantInit(&item);
    return item;
  }
  ~VariantList() {
    for (VARIANT& item : items) VariantClear(&item);
  }
};

std::string NameFromTypeInformation(IDispatch* dispatch) {
  ITypeInfo* type_info = nullptr;
  if (FAILED(dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, &type_info)) || !type_info) return "Object";
  BSTR name = nullptr;
  const HRESULT status = type_info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
  type_info->Release();
  std::string text = SUCCEEDED(status) ? FromBstr(name) : std::string();
  SysFreeString(name);
  // An interface named "_Application" is reported as "Application".
  if (!text.empty() && text.front() == '_') text.erase(0, 1);
  return text.empty() ? "Object" : text;
}

// The member's and the named arguments' identifiers; 438 when the object has
// no such member.
std::vector<DISPID> IdentifiersOf(IDispatch* dispatch, std::string_view type_name, std::string_view member,
                                  const std::vector<std::wstring>& names) {
  std::vector<LPOLESTR> pointers;
  for (const std::wstring& name : names) pointers.push_back(const_cast<LPOLESTR>(name.c_str()));
  // Starting from DISPID_UNKNOWN lets the failure branch tell whether the member itself was
  // resolved: if ids[0] has changed, a named argument is at fault.
  std::vector<DISPID> ids(names.size(), DISPID_UNKNOWN);
  HRESULT status = dispatch->GetIDsOfNames(IID_NULL, pointers.data(), static_cast<UINT>(pointers.size()),
                                           LOCALE_USER_DEFAULT, ids.data());
  // GetDispID resolves a single name, so this second attempt is made just for calls without named
  // arguments.
  if (FAILED(status) && names.size() == 1) {
    // Script objects answer only IDispatchEx for some names.
    IDispatchEx* extended = nullptr;
    if (SUCCEEDED(dispatch->QueryInterface(kDispatchExId, reinterpret_cast<void**>(&extended)))) {
      BSTR name = SysAllocString(names[0].c_str());
      status = extended->GetDispID(name, fdexNameCaseInsensitive, &ids[0]);
      SysFreeString(name);
      extended->Release();
    }
  }
  if (FAILED(status)) {
    if (ids[0] != DISPID_UNKNOWN && names.size() > 1) {
      Raise(vberr::kNamedArgumentNotFound, std::string(type_name),
            "Named argument not found in " + std::string(type_name) + "." + std::string(member));
    }
    Raise(vberr::kMemberNotSupported, std::string(type_name),
          "Object doesn't support this property or method: " + std::string(type_name) + "." + std::string(member));
  }
  return ids;
}

}  // namespace

ComObject::ComObject(IDispatch* dispatch) : dispatch_(dispatch), type_name_(NameFromTypeInformation(dispatch)) {
  dispatch_->AddRef();
}

ComObject::~ComObject() { dispatch_->Release(); }

std::string_view ComObject::TypeName() const { return type_name_; }

// Text that does not parse as an interface identifier counts as not implemented and raises
// nothing. The reference gained by a successful query is dropped at once.
bool ComObject::Implements(std::string_view interface_id) const {
  IID iid;
  if (FAILED(IIDFromString(Widen(interface_id).c_str(), &iid))) return false;
  IUnknown* found = nullptr;
  if (FAILED(dispatch_->QueryInterface(iid, reinterpret_cast<void**>(&found)))) return false;
  found->Release();
  return true;
}

Variant ComObject::Invoke(std::string_view member, CallKind kind, Arguments& arguments) {
  auto& slots = arguments.slots();
  std::vector<std::wstring> names{Widen(member)};
  std::vector<size_t> named_slots, positional_slots;
  // In a put the last slot is the value being assigned and is kept out of both lists below;
  // SIZE_MAX means there is none.
  const size_t value_slot = kind == CallKind::kPut && !slots.empty() ? slots.size() - 1 : SIZE_MAX;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (i == value_slot) continue;
    if (slots[i].name.empty()) {
      positional_slots.push_back(i);
    } else {
      named_slots.push_back(i);
      names.push_back(Widen(slots[i].name));
    }
  }
  const std::vector<DISPID> ids = IdentifiersOf(dispatch_, type_name_, member, names);

  // DISPPARAMS: named arguments first (the put value is the named argument
  // DISPID_PROPERTYPUT), then the positional ones from last to first.
  VariantList values, references;
  // Holds bitwise copies whose strings and objects still belong to `values`, so its elements are
  // never cleared.
  std::vector<VARIANT> passed;
  std::vector<DISPID> named_ids;
  std::vector<std::pair<size_t, VARIANT*>> write_back;
  auto pass = [&](size_t slot_index) {
    Arguments::Slot& slot = slots[slot_index];
    if (!slot.reference) {
      ToVariant(slot.value, &values.Add());
      passed.push_back(values.items.back());
      return;
    }
    // The callee gets a pointer to this converted copy and may replace its contents; the caller's
    // variable is updated from it after the call.
    VARIANT& held = references.Add();
    ToVariant(*slot.reference, &held);
    VARIANT reference;
    VariantInit(&reference);
    V_VT(&reference) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&reference) = &held;
    passed.push_back(reference);
    write_back.emplace_back(slot_index, &held);
  };
  if (value_slot != SIZE_MAX) {
    pass(value_slot);
    named_ids.push_back(DISPID_PROPERTYPUT);
  }
  for (size_t n = 0; n < named_slots.size(); ++n) {
    pass(named_slots[n]);
    // ids[0] is the member, so the named argument n has its identifier at n + 1.
    named_ids.push_back(ids[n + 1]);
  }
  // For the arguments a, b, key:=c the array becomes c, b, a, with one entry in named_ids that
  // belongs to c.
  for (auto it = positional_slots.rbegin(); it != positional_slots.rend(); ++it) pass(*it);

  DISPPARAMS parameters{passed.data(), named_ids.data(), static_cast<UINT>(passed.size()),
                        static_cast<UINT>(named_ids.size())};
  // Both flags are passed because the call by name does not say whether the member is a method or
  // a property being read.
  WORD flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
  // Assigning an object asks for a put by reference first. An object that has just the plain put
  // answers DISP_E_MEMBERNOTFOUND, and the call is then repeated with that flag.
  if (kind == CallKind::kPut)
    flags = slots[value_slot].get().IsObject() ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception{};
  UINT argument_error = 0;
  HRESULT status = dispatch_->Invoke(ids[0], IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                                     kind == CallKind::kPut ? nullptr : &result, &exception, &argument_error);
  if (status == DISP_E_MEMBERNOTFOUND && flags == DISPATCH_PROPERTYPUTREF) {
    status = dispatch_->Invoke(ids[0], IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &parameters, nullptr,
                               &exception, &argument_error);
  }
  // The callee may have changed the caller's variables even when it failed.
  for (auto& [slot_index, held] : write_back) *slots[slot_index].reference = FromVariant(*held);
  if (FAILED(status)) {
    VariantClear(&result);
    RaiseCallFailure(status, exception, type_name_, member);
  }
  // FromVariant makes a runtime value of its own, so the VARIANT can be cleared before returning.
  Variant value = FromVariant(result);
  VariantClear(&result);
  return value;
}

}  // namespace tw::automation::com
