/*
 * Puts one component recognizer behind two ways of calling it. Vtable calls go straight to
 * recognizer_, inside Guarded, which turns exceptions into statuses. GetIDsOfNames and Invoke go
 * to late_bound_, an exported RecognizerAutomation that shares the same recognizer and finds its
 * members in a table. Both routes to Recognize adapt the caller's site with SiteFor first.
 */
#include "recognizer_object.h"

#include <new>

#include "automation/member_table.h"
#include "automation/registry.h"
#include "automation/windows/exported_object.h"
#include "component_identity.h"
#include "office_site.h"

namespace tw::server {
namespace {

using automation::CallArgs;
using automation::Variant;

// The recognizer's members late-bound, in the interface's order: a script
// playing Office calls Recognize with a script class as the site.
class RecognizerAutomation final : public automation::Automatable<RecognizerAutomation> {
 public:
  explicit RecognizerAutomation(std::shared_ptr<automation::ISmartTagRecognizer> recognizer)
      : recognizer_(std::move(recognizer)) {}
  std::string_view TypeName() const override { return "ISmartTagRecognizer"; }

  static const automation::MemberTable<RecognizerAutomation>& Members() {
    using Self = RecognizerAutomation;
    // Built once, on the first call, and then shared by all instances; the handlers therefore take
    // the instance as s instead of capturing one.
    static const automation::MemberTable<Self> table = [] {
      automation::MemberTable<Self> t;
      t.Property("ProgId", [](Self& s, const CallArgs&) { return Variant(s.recognizer_->ProgId()); });
      t.Method("Name", {"LocaleID"},
               [](Self& s, const CallArgs& a) { return Variant(s.recognizer_->Name(a[0].ToLong())); });
      t.Method("Desc", {"LocaleID"},
               [](Self& s, const CallArgs& a) { return Variant(s.recognizer_->Desc(a[0].ToLong())); });
      t.Property("SmartTagCount", [](Self& s, const CallArgs&) { return Variant(s.recognizer_->SmartTagCount()); });
      t.Method("SmartTagName", {"SmartTagID"},
               [](Self& s, const CallArgs& a) { return Variant(s.recognizer_->SmartTagName(a[0].ToLong())); });
      t.Method("SmartTagDownloadURL", {"SmartTagID"},
               [](Self& s, const CallArgs& a) { return Variant(s.recognizer_->SmartTagDownloadURL(a[0].ToLong())); });
      t.Method("Recognize", {"Text", "DataType", "LocaleID", "RecognizerSite"}, [](Self& s, const CallArgs& a) {
        // The local owns the adapter until Recognize returns; the component receives only a
        // reference to it.
        std::unique_ptr<automation::ISmartTagRecognizerSite> site = SiteFor(a[3].ToObject());
        s.recognizer_->Recognize(a[0].ToString(), a[1].ToLong(), a[2].ToLong(), *site);
        return Variant();
      });
      return t;
    }();
    return table;
  }

 private:
  std::shared_ptr<automation::ISmartTagRecognizer> recognizer_;
};

// ISmartTagRecognizer's dispids are 1 to 7 in the order of Members().
const automation::com::MemberIds& RecognizerIds() {
  // Numbering starts at 1, so ProgId is 1, Name is 2 and Recognize is 7. Inserting a member in the
  // middle of the table would shift the later ids and break clients that have stored them. The
  // object is static because its address is handed to ExportedObject::Create.
  static const automation::com::MemberIds ids{RecognizerAutomation::Members().Names(), 1};
  return ids;
}

}  // namespace

// The new object starts with a count of 1. If QueryInterface succeeds the count is 2, and Release
// leaves 1 for the caller; if it fails, Release brings the count to 0 and deletes the object.
// Exceptions from creating the component are not caught here but in ClassFactory::CreateInstance.
HRESULT RecognizerObject::Make(REFIID iid, void** result) {
  automation::ObjectRef recognizer = automation::CreateObject(kRecognizerProgId);
  auto* object = new RecognizerObject(std::move(recognizer));
  const HRESULT status = object->QueryInterface(iid, result);
  object->Release();
  return status;
}

// The initializer of late_bound_ reads recognizer_, so recognizer_ must stay declared before it in
// the class.
RecognizerObject::RecognizerObject(automation::ObjectRef recognizer)
    : recognizer_(automation::QueryInterface<automation::ISmartTagRecognizer>(recognizer, "ISmartTagRecognizer")),
      late_bound_(automation::com::ExportedObject::Create(std::make_shared<RecognizerAutomation>(recognizer_),
                                                          &RecognizerIds())) {}

RecognizerObject::~RecognizerObject() { late_bound_->Release(); }

HRESULT RecognizerObject::QueryInterface(REFIID iid, void** result) {
  if (!result) return E_POINTER;
  // The three ids give the same pointer, as COM identity requires for IUnknown. The casts matter
  // because the object has two interface bases, each with its own vtable pointer.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_ISmartTagRecognizer)) {
    *result = static_cast<::ISmartTagRecognizer*>(this);
  } else if (IsEqualIID(iid, IID_ISupportErrorInfo)) {
    *result = static_cast<ISupportErrorInfo*>(this);
  } else {
    *result = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG RecognizerObject::Release() {
  // The count is kept in a local because no member may be read once the object has deleted itself.
  const ULONG left = references_.Remove();
  if (left == 0) delete this;
  return left;
}

HRESULT RecognizerObject::InterfaceSupportsErrorInfo(REFIID iid) {
  return IsEqualIID(iid, IID_ISmartTagRecognizer) ? S_OK : S_FALSE;
}

HRESULT RecognizerObject::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) {
  return late_bound_->GetIDsOfNames(iid, names, count, locale, ids);
}

HRESULT RecognizerObject::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                 VARIANT* result, EXCEPINFO* exception, UINT* argument_error) {
  return late_bound_->Invoke(id, iid, locale, flags, parameters, result, exception, argument_error);
}

HRESULT RecognizerObject::get_SmartTagDownloadURL(INT smart_tag_id, BSTR* result) {
  return Guarded([&] { return ReturnText(recognizer_->SmartTagDownloadURL(smart_tag_id), result); });
}

HRESULT RecognizerObject::Recognize(BSTR text, IF_TYPE data_type, INT locale_id, ::ISmartTagRecognizerSite* site) {
  // SiteFor raises on a null site, so it is called inside the guard and the host gets a failure
  // status rather than a C++ exception.
  return Guarded([&] {
    std::unique_ptr<automation::ISmartTagRecognizerSite> host_site = SiteFor(site);
    recognizer_->Recognize(automation::com::FromBstr(text), data_type, locale_id, *host_site);
    return S_OK;
  });
}

}  // namespace tw::server
