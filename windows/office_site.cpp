/*
 * Adapts whatever a caller passes as its site to the interface the component calls. Both SiteFor
 * overloads choose between two adapters: VtableSite when the object answers QueryInterface for
 * IID_ISmartTagRecognizerSite, LateBoundSite otherwise. A property bag leaves GetNewPropertyBag as
 * an ObjectRef and comes back through CommitSmartTag, where VtableSite must unwrap it to the
 * host's own pointer.
 */
#include "office_site.h"

#include "automation/error.h"
#include "automation/windows/com_errors.h"
#include "automation/windows/com_object.h"
#include "automation/windows/com_variant.h"
#include "automation/windows/wide_text.h"

namespace tw::server {
namespace {

using automation::ObjectRef;
using automation::Variant;

// The property bag as the host made it, for handing back to the host.
ISmartTagProperties* HostBagOf(const ObjectRef& properties) {
  // The cast yields null for anything but a ComObject, and that is tested first so dispatch() is
  // not called on null. On success QueryInterface has added a reference, which the caller must
  // release.
  auto* object = dynamic_cast<automation::com::ComObject*>(properties.get());
  ISmartTagProperties* bag = nullptr;
  if (!object || FAILED(object->dispatch()->QueryInterface(IID_ISmartTagProperties, reinterpret_cast<void**>(&bag)))) {
    automation::Raise(automation::vberr::kTypeMismatch, "ISmartTagRecognizerSite",
                      "The property bag was not made by the recognizer site");
  }
  return bag;
}

// Holds no reference to the site, so an instance must not outlive the call that supplied it.
class VtableSite final : public automation::ISmartTagRecognizerSite {
 public:
  explicit VtableSite(::ISmartTagRecognizerSite* site) : site_(site) {}

  ObjectRef GetNewPropertyBag() override {
    ISmartTagProperties* bag = nullptr;
    const HRESULT status = site_->GetNewPropertyBag(&bag);
    if (FAILED(status)) automation::com::RaiseFailedStatus(status, "ISmartTagRecognizerSite.GetNewPropertyBag");
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = VT_DISPATCH;
    V_DISPATCH(&value) = bag;  // ISmartTagProperties is dual: it is an IDispatch
    Variant object = automation::com::FromVariant(value);
    // Releases the reference that the site returned in bag, which value has held since the
    // assignment above.
    VariantClear(&value);
    return object.ObjectValue();
  }

  void CommitSmartTag(std::string_view type_name, int32_t start, int32_t length, const ObjectRef& properties) override {
    ISmartTagProperties* bag = properties ? HostBagOf(properties) : nullptr;
    automation::com::Bstr name(type_name);
    const HRESULT status = site_->CommitSmartTag(name.get(), start, length, bag);
    // Released before the status is tested, because RaiseFailedStatus leaves by exception and
    // would skip it.
    if (bag) bag->Release();
    if (FAILED(status)) automation::com::RaiseFailedStatus(status, "ISmartTagRecognizerSite.CommitSmartTag");
  }

 private:
  ::ISmartTagRecognizerSite* site_;
};

class LateBoundSite final : public automation::ISmartTagRecognizerSite {
 public:
  explicit LateBoundSite(ObjectRef site) : site_(std::move(site)) {}

  ObjectRef GetNewPropertyBag() override { return automation::CallObject(site_, "GetNewPropertyBag"); }

  void CommitSmartTag(std::string_view type_name, int32_t start, int32_t length, const ObjectRef& properties) override {
    automation::Call(site_, "CommitSmartTag",
                     {Variant(type_name), Variant(start), Variant(length), Variant(properties)});
  }

 private:
  ObjectRef site_;
};

}  // namespace

std::unique_ptr<automation::ISmartTagRecognizerSite> SiteFor(IUnknown* site) {
  if (!site) automation::Raise(automation::vberr::kObjectNotSet, "ISmartTagRecognizer", "Recognize needs a site");
  ::ISmartTagRecognizerSite* office_site = nullptr;
  if (SUCCEEDED(site->QueryInterface(IID_ISmartTagRecognizerSite, reinterpret_cast<void**>(&office_site)))) {
    office_site->Release();  // the caller keeps the site alive for the call
    return std::make_unique<VtableSite>(office_site);
  }
  // The variant only borrows site: V_UNKNOWN adds no reference, so a VariantClear here would
  // release one that belongs to the caller.
  VARIANT value;
  VariantInit(&value);
  V_VT(&value) = VT_UNKNOWN;
  V_UNKNOWN(&value) = site;
  return std::make_unique<LateBoundSite>(automation::com::FromVariant(value).ToObject());
}

std::unique_ptr<automation::ISmartTagRecognizerSite> SiteFor(const ObjectRef& site) {
  // Casting an empty reference gives null, so it passes this line and reaches the check below.
  if (auto* object = dynamic_cast<automation::com::ComObject*>(site.get())) return SiteFor(object->dispatch());
  if (!site) automation::Raise(automation::vberr::kObjectNotSet, "ISmartTagRecognizer", "Recognize needs a site");
  return std::make_unique<LateBoundSite>(site);
}

}  // namespace tw::server
