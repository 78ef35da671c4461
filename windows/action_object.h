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

class ActionObject final : public _SmartTagActionMeridel, public ISupportErrorInfo {
 public:
  // Makes the component's action object and the COM object.
  static HRESULT Make(REFIID iid, void** result);

  // IUnknown, ISupportErrorInfo
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return references_.Add(); }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override;

  // IDispatch of _SmartTagActionMeridel
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** result) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override;

  // _SmartTagActionMeridel: each argument is the caller's variable, which
  // the method may change.
  HRESULT STDMETHODCALLTYPE InsertPivotTable(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex,
                                             VARIANT* properties, VARIANT* text, VARIANT* xml, VARIANT* str_sql,
                                             VARIANT* str_pagefield, VARIANT* str_rowfield1, VARIANT* str_rowfield2,
                                             VARIANT* str_colfield, VARIANT* str_datafield, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE ExportRegCode(VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE OpenExchange_Calendar() override;
  HRESULT STDMETHODCALLTYPE GetSalesdata(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex, VARIANT* properties,
                                         VARIANT* text, VARIANT* xml, VARIANT* db_name, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE Login(VARIANT* obj_database, VARIANT_BOOL* result) override;
  HRESULT STDMETHODCALLTYPE GetContactdata(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex,
                                           VARIANT* properties, VARIANT* text, VARIANT* xml, VARIANT* db_name,
                                           BSTR* result) override;
  HRESULT STDMETHODCALLTYPE ExportACTCode(VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE GetNotesHistorydata(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex,
                                                VARIANT* properties, VARIANT* text, VARIANT* xml, VARIANT* db_name,
                                                BSTR* result) override;
  HRESULT STDMETHODCALLTYPE GetActivitydata(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex,
                                            VARIANT* properties, VARIANT* text, VARIANT* xml, VARIANT* db_name,
                                            BSTR* result) override;
  HRESULT STDMETHODCALLTYPE GetWebdata(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex, VARIANT* properties,
                                       VARIANT* text, VARIANT* xml, VARIANT* db_name, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE GetContactActdata(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex,
                                              VARIANT* properties, VARIANT* text, VARIANT* xml, VARIANT* db_name,
                                              BSTR* result) override;
  HRESULT STDMETHODCALLTYPE GetSalesdataWord(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex,
                                             VARIANT* properties, VARIANT* text, VARIANT* xml, VARIANT* db_name,
                                             BSTR* result) override;
  HRESULT STDMETHODCALLTYPE GetCurrentActdata(BSTR* result) override;
  HRESULT STDMETHODCALLTYPE GetProductPickList(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex,
                                               VARIANT* properties, VARIANT* text, VARIANT* xml, VARIANT* db_name,
                                               BSTR* result) override;
  HRESULT STDMETHODCALLTYPE AddNotesHistorydata(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex,
                                                VARIANT* properties, VARIANT* text, VARIANT* xml, VARIANT* db_name,
                                                BSTR* result) override;
  HRESULT STDMETHODCALLTYPE AddSalesdata(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex, VARIANT* properties,
                                         VARIANT* text, VARIANT* xml, VARIANT* db_name, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE AddOutLookdata(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex,
                                           VARIANT* properties, VARIANT* text, VARIANT* xml, VARIANT* db_name,
                                           BSTR* result) override;
  HRESULT STDMETHODCALLTYPE AddOutLookWorddata(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex,
                                               VARIANT* properties, VARIANT* text, VARIANT* xml, VARIANT* db_name,
                                               BSTR* result) override;
  HRESULT STDMETHODCALLTYPE AddOutLookExceldata(VARIANT* verb_id, VARIANT* application_name, VARIANT* oex,
                                                VARIANT* properties, VARIANT* text, VARIANT* xml, VARIANT* db_name,
                                                BSTR* result) override;

 private:
  // ISmartTagAction, a second IDispatch-based interface of the same object.
  class SmartTagAction final : public ::ISmartTagAction {
   public:
    explicit SmartTagAction(ActionObject& owner) : owner_(owner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override {
      return owner_.QueryInterface(iid, result);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return owner_.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner_.Release(); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** result) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override;
    HRESULT STDMETHODCALLTYPE get_ProgId(BSTR* result) override;
    HRESULT STDMETHODCALLTYPE get_Name(INT locale_id, BSTR* result) override;
    HRESULT STDMETHODCALLTYPE get_Desc(INT locale_id, BSTR* result) override;
    HRESULT STDMETHODCALLTYPE get_SmartTagCount(INT* result) override;
    HRESULT STDMETHODCALLTYPE get_SmartTagName(INT smart_tag_id, BSTR* result) override;
    HRESULT STDMETHODCALLTYPE get_SmartTagCaption(INT smart_tag_id, INT locale_id, BSTR* result) override;
    HRESULT STDMETHODCALLTYPE get_VerbCount(BSTR smart_tag_name, INT* result) override;
    HRESULT STDMETHODCALLTYPE get_VerbID(BSTR smart_tag_name, INT verb_index, INT* result) override;
    HRESULT STDMETHODCALLTYPE get_VerbCaptionFromID(INT verb_id, BSTR application_name, INT locale_id,
                                                    BSTR* result) override;
    HRESULT STDMETHODCALLTYPE get_VerbNameFromID(INT verb_id, BSTR* result) override;
    HRESULT STDMETHODCALLTYPE InvokeVerb(INT verb_id, BSTR application_name, IDispatch* target,
                                         ISmartTagProperties* properties, BSTR text, BSTR xml) override;

   private:
    automation::ISmartTagAction& action() { return *owner_.smart_tag_action_; }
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
