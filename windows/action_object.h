// The COM object of "Orvello.SmartTagActionMeridel": its default interface
// _SmartTagActionMeridel (the automation methods, by vtable and through
// IDispatch with the type library's dispids, served from the component's
// member table), and Office's ISmartTagAction by vtable.
#pragma once

#include <initializer_list>
#include <memory>

#include "automation/smart_tags.h"
#include "common_object.h"
#include "tagwright.h"

namespace tw::server {

class ActionObject final : public WithTypeInfo<_SmartTagActionMeridel, &IID__SmartTagActionMeridel>,
                           public ISupportErrorInfo {
 public:
  // Makes the component's action object and the COM object.
  static HRESULT Make(REFIID iid, void** result);

  // IUnknown, ISupportErrorInfo
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return references_.Add(); }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override;

  // IDispatch of _SmartTagActionMeridel: the members by name, through the
  // exported object.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override;

  // _SmartTagActionMeridel: each argument is the caller's variable, which
  // the method may change.
  HRESULT STDMETHODCALLTYPE InsertPivotTable(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex,
                                             VARIANT* properties, VARIANT* text, VARIANT* xml, VARIANT* str_sql,
                                             VARIANT* str_pagefield, VARIANT* str_rowfield1, VARIANT* str_rowfield2,
                                             VARIANT* str_colfield, VARIANT* str_datafield, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE ExportRegCode(VARIANT* result) override {
    return CallReturningVariant("ExportRegCode", {}, result);
  }
  HRESULT STDMETHODCALLTYPE ExportACTCode(VARIANT* result) override {
    return CallReturningVariant("ExportACTCode", {}, result);
  }
  HRESULT STDMETHODCALLTYPE OpenExchange_Calendar() override {
    return CallReturningVariant("OpenExchange_Calendar", {}, nullptr);
  }
  HRESULT STDMETHODCALLTYPE GetCurrentActdata(BSTR* result) override {
    return CallReturningText("GetCurrentActdata", {}, result);
  }
  HRESULT STDMETHODCALLTYPE Login(VARIANT* obj_database, VARIANT_BOOL* result) override {
    return CallReturningBoolean("Login", {obj_database}, result);
  }

// The procedures that take the common parameter list and return text, each
// forwarded to the component's method of the same name.
#define TW_COMMON_LIST_PROCEDURE(name)                                                                          \
  HRESULT STDMETHODCALLTYPE name(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex, VARIANT* properties, \
                                 VARIANT* text, VARIANT* xml, VARIANT* db_name, BSTR* result) override {         \
    return CallReturningText(#name, {verb_id, application_name, oex, properties, text, xml, db_name}, result);   \
  }
  TW_COMMON_LIST_PROCEDURE(GetSalesdata)
  TW_COMMON_LIST_PROCEDURE(GetContactdata)
  TW_COMMON_LIST_PROCEDURE(GetNotesHistorydata)
  TW_COMMON_LIST_PROCEDURE(GetActivitydata)
  TW_COMMON_LIST_PROCEDURE(GetWebdata)
  TW_COMMON_LIST_PROCEDURE(GetContactActdata)
  TW_COMMON_LIST_PROCEDURE(GetSalesdataWord)
  TW_COMMON_LIST_PROCEDURE(GetProductPickList)
  TW_COMMON_LIST_PROCEDURE(AddNotesHistorydata)
  TW_COMMON_LIST_PROCEDURE(AddSalesdata)
  TW_COMMON_LIST_PROCEDURE(AddOutLookdata)
  TW_COMMON_LIST_PROCEDURE(AddOutLookWorddata)
  TW_COMMON_LIST_PROCEDURE(AddOutLookExceldata)
#undef TW_COMMON_LIST_PROCEDURE

 private:
  // ISmartTagAction, a second IDispatch-based interface of the same object.
  class SmartTagAction final
      : public SmartTagIdentity<SmartTagAction, WithTypeInfo<::ISmartTagAction, &IID_ISmartTagAction>> {
   public:
    explicit SmartTagAction(ActionObject& owner) : owner_(owner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override {
      return owner_.QueryInterface(iid, result);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return owner_.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner_.Release(); }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override;
    HRESULT STDMETHODCALLTYPE get_SmartTagCaption(INT smart_tag_id, INT locale_id, BSTR* result) override;
    HRESULT STDMETHODCALLTYPE get_VerbCount(BSTR smart_tag_name, INT* result) override;
    HRESULT STDMETHODCALLTYPE get_VerbID(BSTR smart_tag_name, INT verb_index, INT* result) override;
    HRESULT STDMETHODCALLTYPE get_VerbCaptionFromID(INT verb_id, BSTR application_name, INT locale_id,
                                                    BSTR* result) override;
    HRESULT STDMETHODCALLTYPE get_VerbNameFromID(INT verb_id, BSTR* result) override;
    HRESULT STDMETHODCALLTYPE InvokeVerb(INT verb_id, BSTR application_name, IDispatch* target,
                                         ISmartTagProperties* properties, BSTR text, BSTR xml) override;

   private:
    friend class SmartTagIdentity;
    automation::ISmartTagAction& component() { return *owner_.smart_tag_action_; }
    ActionObject& owner_;
  };

  explicit ActionObject(automation::ObjectRef action);
  ~ActionObject();

  // Calls an automation method by name with the caller's variables.
  HRESULT CallByName(const char* member, std::initializer_list<VARIANT*> parameters, automation::Variant& result);
  HRESULT CallReturningText(const char* member, std::initializer_list<VARIANT*> parameters, BSTR* result);
  HRESULT CallReturningVariant(const char* member, std::initializer_list<VARIANT*> parameters, VARIANT* result);
  HRESULT CallReturningBoolean(const char* member, std::initializer_list<VARIANT*> parameters, VARIANT_BOOL* result);

  ReferenceCount references_;
  automation::ObjectRef action_;
  std::shared_ptr<automation::ISmartTagAction> smart_tag_action_;
  SmartTagAction smart_tag_action_part_{*this};
  IDispatch* late_bound_;  // the default interface by name, over the same object
};

}  // namespace tw::server
