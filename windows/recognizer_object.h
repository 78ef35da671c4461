// The COM object of "Orvello.SmartTagRecognizerMeridel": Office's
// ISmartTagRecognizer by vtable over the component's recognizer, and the
// same members late-bound through its IDispatch (dispids 1 to 7), where a
// script class can serve as the recognizer site.
#pragma once

#include <memory>

#include "automation/smart_tags.h"
#include "common_object.h"
#include "tagwright.h"

namespace tw::server {

class RecognizerObject final
    : public SmartTagIdentity<RecognizerObject, WithTypeInfo<::ISmartTagRecognizer, &IID_ISmartTagRecognizer>>,
      public ISupportErrorInfo {
 public:
  // Makes the component's recognizer (which reads the lists) and the object.
  static HRESULT Make(REFIID iid, void** result);

  // IUnknown, ISupportErrorInfo
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return references_.Add(); }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override;

  // IDispatch: the members by name, through the exported object.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override;

  // ISmartTagRecognizer, besides the identity members of SmartTagIdentity
  HRESULT STDMETHODCALLTYPE get_SmartTagDownloadURL(INT smart_tag_id, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE Recognize(BSTR text, IF_TYPE data_type, INT locale_id,
                                      ::ISmartTagRecognizerSite* site) override;

 private:
  friend class SmartTagIdentity;
  automation::ISmartTagRecognizer& component() { return *recognizer_; }

  explicit RecognizerObject(automation::ObjectRef recognizer);
  ~RecognizerObject();

  ReferenceCount references_;
  std::shared_ptr<automation::ISmartTagRecognizer> recognizer_;
  IDispatch* late_bound_;  // the members by name, over the same recognizer
};

}  // namespace tw::server
