// A C++ client that binds the smart tag interfaces by vtable as Office does:
// both classes through CoCreateInstance on their class identifiers, every
// identity member, Recognize with a C++ site, and InvokeVerb with an object
// tree playing Word's target. Outlook is a stand-in class object that this
// program registers under "Outlook.Application" for the run.
// Ends with the closing line "N passed, N failed", which the runner requires.
#include <windows.h>

#include <oleauto.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tagwright.h"

namespace {

// Counts of checks, not of test functions. The closing line prints them and main derives the exit
// code from failed.
int passed = 0, failed = 0;

std::string Utf8(const std::wstring& text) {
  // The first call only measures and the second converts. Lengths are passed explicitly, so no
  // terminator is counted, and empty text gives size 0 and an empty result.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
  return result;
}

// A mismatch is printed and counted but does not stop the run, so callers must themselves return
// when a later step needs the result.
void Check(const char* name, const std::wstring& actual, const std::wstring& expected) {
  if (actual == expected) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAILED %s: got [%s], expected [%s]\n", name, Utf8(actual).c_str(), Utf8(expected).c_str());
  }
}
// Numbers are compared as decimal text, so a failed status prints as a signed number: E_FAIL
// appears as -2147467259.
void Check(const char* name, long actual, long expected) {
  Check(name, std::to_wstring(actual), std::to_wstring(expected));
}
void CheckOk(const char* name, HRESULT status) { Check(name, static_cast<long>(status), static_cast<long>(S_OK)); }

// Takes a BSTR that the callee allocated.
std::wstring Take(BSTR text) {
  // SysStringLen keeps embedded nulls and a null BSTR becomes empty text. The caller must not use
  // or free the BSTR afterwards.
  std::wstring result = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return result;
}

std::wstring Text(const VARIANT& value) {
  VARIANT copy;
  VariantInit(&copy);
  // Objects are named before any conversion, because VariantChangeType would ask an object for its
  // default member and so add a call to the test.
  if (V_VT(&value) == VT_DISPATCH) return L"(object)";
  // VARIANT_ALPHABOOL turns a Boolean into a word, which is why the log of a put reads
  // "Visible=True;" and not a number.
  if (FAILED(VariantChangeType(&copy, const_cast<VARIANT*>(&value), VARIANT_ALPHABOOL, VT_BSTR))) return L"(?)";
  return Take(V_BSTR(&copy));
}

// An automation object made of named values: gets return them (objects
// too), puts store them, and every access is logged as "Name(arguments)" or
// "Name=value", so a test can see what the component did.
class FakeObject final : public IDispatch {
 public:
  // The optional extra interface that QueryInterface admits to. Only the pointer is kept, so the
  // IID must outlive the object.
  explicit FakeObject(const IID* answers = nullptr) : answers_(answers) {}
  ~FakeObject() {
    // Releases the objects held as values, so dropping the root of a tree drops the children that
    // nobody else holds.
    for (auto& [name, value] : values_) VariantClear(&value);
  }
  // Sets up a value without logging it, so the log holds only what came through Invoke. An earlier
  // value of the same name is freed by Slot.
  void SetText(const std::wstring& name, const std::wstring& text) {
    VARIANT& value = Slot(name);
    V_VT(&value) = VT_BSTR;
    V_BSTR(&value) = SysAllocString(text.c_str());
  }
  void SetObject(const std::wstring& name, IDispatch* object) {
    VARIANT& value = Slot(name);
    V_VT(&value) = VT_DISPATCH;
    V_DISPATCH(&value) = object;
    // The slot holds a reference of its own; the caller keeps the one from new and still has to
    // release it.
    object->AddRef();
  }
  const std::wstring& log() const { return log_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override {
    // For the extra interface too the result is the plain IDispatch, so a caller can use no
    // members beyond IDispatch's through it.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || (answers_ && IsEqualIID(iid, *answers_))) {
      *result = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    // A name's dispid is its position in names_ plus one, and entries are never removed, so a
    // dispid stays valid for the object's life. Matching ignores case: "visible" finds an earlier
    // "Visible", and the log keeps the first spelling.
    for (size_t i = 0; i < names_.size(); ++i) {
      if (_wcsicmp(names_[i].c_str(), names[0]) == 0) ids[0] = static_cast<DISPID>(i + 1);
    }
    // Unknown names are accepted and added, so the component can use a member that the test did
    // not set up, and the log will show it.
    if (ids[0] == DISPID_UNKNOWN) {
      names_.push_back(names[0]);
      ids[0] = static_cast<DISPID>(names_.size());
    }
    // Names after the first would be named arguments, which this object does not support; their
    // ids stay DISPID_UNKNOWN.
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                   EXCEPINFO*, UINT*) override {
    // Dispids start at 1, so the default member, dispid 0, is refused.
    if (id < 1 || static_cast<size_t>(id) > names_.size()) return DISP_E_MEMBERNOTFOUND;
    const std::wstring& name = names_[id - 1];
    // In a put the new value is the first entry of rgvarg. It is logged and then stored, so a
    // later get returns it.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      log_ += name + L"=" + Text(parameters->rgvarg[0]) + L";";
      VariantCopy(&Slot(name), &parameters->rgvarg[0]);
      return S_OK;
    }
    std::wstring arguments;
    // IDispatch passes arguments last to first. Walking backwards restores the written order: for
    // Add(path, 4), rgvarg[1] is the path and rgvarg[0] is 4, logged as "Add(path,4);".
    for (UINT i = parameters->cArgs; i > 0; --i)
      arguments += (arguments.empty() ? L"" : L",") + Text(parameters->rgvarg[i - 1]);
    log_ += name + L"(" + arguments + L");";
    // Gets and method calls share this path: the stored value is returned whatever the arguments
    // are, so CreateItem(4) yields the object set under "CreateItem". A name without a value
    // succeeds with an empty variant.
    auto found = values_.find(Key(name));
    if (result) {
      VariantInit(result);
      if (found != values_.end()) VariantCopy(result, &found->second);
    }
    return S_OK;
  }

 private:
  static std::wstring Key(std::wstring name) {
    for (wchar_t& c : name) c = towlower(c);
    return name;
  }
  VARIANT& Slot(const std::wstring& name) {
    // A new map entry is zeroed, which is VT_EMPTY, so clearing it is harmless; an existing entry
    // releases its old content. Every use must therefore be a write, as the value is gone
    // afterwards.
    VARIANT& value = values_[Key(name)];
    VariantClear(&value);
    return value;
  }

  // Starts at 1 for the creator, who ends that ownership with Release and not with delete.
  ULONG references_ = 1;
  const IID* answers_;
  std::vector<std::wstring> names_;
  std::map<std::wstring, VARIANT> values_;
  std::wstring log_;
};

// The IDispatch members of an Office-side object that is only called by
// vtable: no type information, no late binding.
template <class Interface>
class VtableOnly : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
};

// The property bag and site Office gives Recognize.
class PropertyBag final : public VtableOnly<ISmartTagProperties> {
 public:
  // The serial lets the site tell which of its bags comes back in CommitSmartTag.
  explicit PropertyBag(int serial) : serial_(serial) {}
  int serial() const { return serial_; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_ISmartTagProperties)) {
      *result = static_cast<ISmartTagProperties*>(this);
      AddRef();
      return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  // Every key reads as an empty string, and Write keeps nothing. This agrees with a count of 0,
  // for which no index is valid.
  HRESULT STDMETHODCALLTYPE get_Read(BSTR, BSTR* value) override {
    *value = SysAllocString(L"");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Write(BSTR, BSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_Count(INT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_KeyFromIndex(INT, BSTR*) override { return E_INVALIDARG; }
  HRESULT STDMETHODCALLTYPE get_ValueFromIndex(INT, BSTR*) override { return E_INVALIDARG; }

 private:
  ULONG references_ = 1;
  int serial_;
};

class RecognizerSite final : public VtableOnly<ISmartTagRecognizerSite> {
 public:
  // One entry for each commit, in call order, as "name@start+length#serial;". A missing bag shows
  // as serial 0.
  std::wstring commits;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, IID_ISmartTagRecognizerSite)) {
      *result = static_cast<ISmartTagRecognizerSite*>(this);
      return S_OK;  // lives on the caller's stack
    }
    *result = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are constants because the site is a local variable: releasing it must never delete
  // it, and it must outlive the Recognize call.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetNewPropertyBag(ISmartTagProperties** bag) override {
    *bag = new PropertyBag(++bags_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CommitSmartTag(BSTR name, INT start, INT length, ISmartTagProperties* bag) override {
    // The cast holds because the bags come from GetNewPropertyBag of this class; another
    // implementation of the interface would break it.
    commits += std::wstring(name) + L"@" + std::to_wstring(start) + L"+" + std::to_wstring(length) + L"#" +
               std::to_wstring(bag ? static_cast<PropertyBag*>(bag)->serial() : 0) + L";";
    return S_OK;
  }

 private:
  int bags_ = 0;
};

// Outlook for the run: a class object behind a ProgID mapping that the run
// adds and removes (the Wine prefix is the run's own).
// {5E0C1A7B-2F4D-4B8E-9A61-3C7D2E8F4A10}
const CLSID kOutlookStandIn = {0x5e0c1a7b, 0x2f4d, 0x4b8e, {0x9a, 0x61, 0x3c, 0x7d, 0x2e, 0x8f, 0x4a, 0x10}};

class OutlookFactory final : public IClassFactory {
 public:
  // Borrowed, and to be set before the factory is registered, since CreateInstance uses it
  // unchecked.
  FakeObject* outlook = nullptr;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *result = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID iid, void** result) override {
    // Each request gets the same object with one more reference, so the test can read in its log
    // what the component asked of Outlook.
    return outlook->QueryInterface(iid, result);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

const wchar_t* const kOutlookProgIdKey = L"Outlook.Application\\CLSID";

void MapOutlookProgId() {
  wchar_t clsid[40];
  StringFromGUID2(kOutlookStandIn, clsid, 40);
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CLASSES_ROOT, kOutlookProgIdKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid),
                 static_cast<DWORD>((wcslen(clsid) + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

std::wstring Transcript() {
  using ReadTranscript = HRESULT(WINAPI*)(BSTR*);
  // GetModuleHandleW finds only a DLL that is already loaded, so an object of the component must
  // have been created first. The transcript belongs to the calling thread.
  auto read = reinterpret_cast<ReadTranscript>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"tagwright.dll"), "TagwrightTranscriptText")));
  BSTR text = nullptr;
  if (!read || FAILED(read(&text))) return L"(no transcript)";
  return Take(text);
}

bool Contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// An object of `clsid` through CoCreateInstance, asked for `iid`; null
// (and a failed check) when it cannot be made.
template <class Interface>
Interface* Create(const char* what, REFCLSID clsid, REFIID iid) {
  // Stays null when creation fails. The failure is already counted here, so callers just return on
  // null; otherwise they own one reference.
  Interface* object = nullptr;
  CheckOk(what, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(&object)));
  return object;
}

struct Identity {
  const wchar_t* prog_id;
  const wchar_t* name;
  const wchar_t* desc;
};

// The identity members that the recognizer and the action interface share.
template <class SmartTagInterface>
void CheckIdentity(SmartTagInterface* object, const std::string& who, const Identity& expected) {
  // One variable serves all the string getters because Take frees each result before the next call
  // overwrites it. The tag index passed below is 1, as the interface counts from one.
  BSTR text = nullptr;
  INT number = 0;
  object->get_ProgId(&text);
  Check((who + " ProgId").c_str(), Take(text), expected.prog_id);
  object->get_Name(1033, &text);
  Check((who + " Name").c_str(), Take(text), expected.name);
  object->get_Desc(1033, &text);
  Check((who + " Desc").c_str(), Take(text), expected.desc);
  object->get_SmartTagCount(&number);
  Check((who + " SmartTagCount").c_str(), number, 1);
  object->get_SmartTagName(1, &text);
  Check((who + " SmartTagName").c_str(), Take(text), L"my-company-com#brisklet");
}

void RecognizerByVtable() {
  auto* recognizer = Create<ISmartTagRecognizer>("CoCreateInstance recognizer", CLSID_SmartTagRecognizerMeridel,
                                                 IID_ISmartTagRecognizer);
  if (!recognizer) return;
  CheckIdentity(recognizer, "recognizer",
                {L"Orvello.SmartTagRecognizerMeridel", L"Tessera(Korvane)", L"Directs users to related Korvane sites"});
  BSTR text = nullptr;
  recognizer->get_SmartTagDownloadURL(1, &text);
  Check("recognizer SmartTagDownloadURL", Take(text), L"");

  const std::wstring type = L"my-company-com#brisklet";
  // Tags are written as start+length, counted from 1 in UTF-16 units. In the first text
  // "Northwind" follows 22 characters, so it is @23+9. In the second the emoji takes two units, 26
  // and 27, which puts "acme" at 29. Commits are compared in the order made, and there "acme"
  // comes before the two earlier names.
  struct Case {
    const wchar_t* text;
    std::wstring tags;
  } cases[] = {
      {L"Acme Ltd ordered from Northwind", type + L"@1+4#1;" + type + L"@23+9#2;"},
      {L"Gr\u00f6\u00dfe: M\u00dcLLER und M\u00fcller \U0001F600 acme",
       type + L"@29+4#1;" + type + L"@8+6#2;" + type + L"@19+6#3;"},
      {L"nothing here", L""},
  };
  for (const Case& c : cases) {
    // A fresh site for each text empties commits and restarts the bag serials at #1.
    RecognizerSite site;
    BSTR input = SysAllocString(c.text);
    CheckOk("Recognize", recognizer->Recognize(input, IF_TYPE_PARA, 1033, &site));
    SysFreeString(input);
    Check("Recognize tags", site.commits, c.tags);
  }
  recognizer->Release();
}

void ActionByVtable() {
  auto* action = Create<ISmartTagAction>("CoCreateInstance action", CLSID_SmartTagActionMeridel, IID_ISmartTagAction);
  if (!action) return;
  CheckIdentity(action, "action",
                {L"Orvello.SmartTagActionMeridel", L"Dunmere site actions", L"Provides actions for certain Korvane names"});
  BSTR text = nullptr;
  INT number = 0;
  action->get_SmartTagCaption(7, 1033, &text);
  Check("action SmartTagCaption", Take(text), L"Korvane For Tessera");
  // The second spelling differs only in case. It shows that VerbCount matches the tag type exactly
  // (0 verbs), while VerbID still returns the index it was given.
  BSTR type = SysAllocString(L"my-company-com#brisklet"), other = SysAllocString(L"My-Company-Com#Brisklet");
  action->get_VerbCount(type, &number);
  Check("VerbCount", number, 1);
  action->get_VerbCount(other, &number);
  Check("VerbCount in other case", number, 0);
  action->get_VerbID(other, 5, &number);
  Check("VerbID", number, 5);
  BSTR word = SysAllocString(L"Word.Application.10");
  action->get_VerbCaptionFromID(1, word, 1033, &text);
  Check("VerbCaptionFromID 1", Take(text), L"Link to Contact");
  action->get_VerbCaptionFromID(10, word, 1033, &text);
  Check("VerbCaptionFromID 10", Take(text), L"");
  action->get_VerbNameFromID(9, &text);
  Check("VerbNameFromID 9", Take(text), L"ACT!NINE");

  // Word's target: Application, its ActiveDocument with Path and FullName.
  const IID word_application = {0x00020970, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
  // The three objects form a chain, target to Application to ActiveDocument, so the component
  // reaches the document from the target alone. Only the application answers the extra interface.
  auto* document = new FakeObject;
  auto* application = new FakeObject(&word_application);
  auto* target = new FakeObject;
  application->SetObject(L"ActiveDocument", document);
  target->SetObject(L"Application", application);
  PropertyBag* bag = new PropertyBag(1);
  BSTR tag_text = SysAllocString(L"Acme"), xml = SysAllocString(L"<xml/>");
  // Office invokes a verb on the tag "Acme" with these target and properties.
  auto invoke_verb = [&](INT verb, BSTR host) { return action->InvokeVerb(verb, host, target, bag, tag_text, xml); };

  // An unsaved document: the save message, nothing else.
  document->SetText(L"Path", L"");
  CheckOk("verb 1 unsaved", invoke_verb(1, word));
  // The transcript text covers the thread's events with all their fields, so the test looks for
  // the prompt within it and does not compare the whole.
  Check("save message", Contains(Transcript(), L"prompt=Please Save WorkBook Before Proceding !"), 1);

  // A host that is neither Word nor Excel.
  BSTR powerpoint = SysAllocString(L"PowerPoint.Application.10");
  CheckOk("verb 1 other host", invoke_verb(1, powerpoint));
  Check("other-host message", Contains(Transcript(), L"prompt=Cannot Attach From This Document !"), 1);

  // A saved document: a journal entry in Outlook, then Word made visible.
  auto* attachments = new FakeObject;
  auto* item = new FakeObject;
  auto* outlook = new FakeObject;
  item->SetObject(L"Attachments", attachments);
  outlook->SetObject(L"CreateItem", item);
  // A local object whose reference count does nothing, so it has to be revoked before this
  // function returns.
  OutlookFactory factory;
  factory.outlook = outlook;
  DWORD cookie = 0;
  MapOutlookProgId();
  CheckOk("register Outlook stand-in",
          CoRegisterClassObject(kOutlookStandIn, &factory, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER,
                                REGCLS_MULTIPLEUSE, &cookie));
  // Replaces the empty Path from the unsaved case, so the same verb now takes the attaching route.
  document->SetText(L"Path", L"C:\\Docs");
  document->SetText(L"FullName", L"C:\\Docs\\Quote \u00e9t\u00e9.doc");
  document->SetText(L"Name", L"Quote \u00e9t\u00e9.doc");
  CheckOk("verb 1 saved", invoke_verb(1, word));
  // The log fixes the order too: both properties are put before the attachment is added, and
  // Display comes last. "Attachments()" is the get that returns the attachments object.
  Check("journal item", item->log(), L"Subject=Quote \u00e9t\u00e9.doc;Type=Microsoft Word;Attachments();Display();");
  Check("attachment", attachments->log(), L"Add(C:\\Docs\\Quote \u00e9t\u00e9.doc,4);");
  Check("Outlook asked for a journal item", Contains(outlook->log(), L"CreateItem(4);"), 1);
  Check("Word made visible", Contains(application->log(), L"Visible=True;"), 1);
  CoRevokeClassObject(cookie);
  // Undoes MapOutlookProgId by deleting the whole ProgID key with the CLSID subkey below it.
  RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Outlook.Application");

  // An error of a verb reaches the caller as Visual Basic's status with
  // IErrorInfo: verb 8 in PowerPoint needs Excel's application.
  const HRESULT status = invoke_verb(8, powerpoint);
  Check("verb 8 in another host fails", FAILED(status) ? 1 : 0, 1);
  IErrorInfo* info = nullptr;
  // GetErrorInfo hands over the thread's error object and clears it, so it is read right after the
  // failing call, before other COM calls can replace it.
  Check("error info", GetErrorInfo(0, &info) == S_OK && info ? 1 : 0, 1);
  if (info) info->Release();

  for (BSTR b : {type, other, word, powerpoint, tag_text, xml}) SysFreeString(b);
  // Drops the references from new. The children live on until their holder goes: releasing target
  // clears its Application, which in turn clears ActiveDocument, as long as the component has kept
  // no reference.
  for (IUnknown* o : std::initializer_list<IUnknown*>{document, application, target, bag, attachments, item, outlook}) {
    o->Release();
  }
  action->Release();
}

// The default interface's dispids as the object serves them are those of
// the type library embedded in the DLL.
void DispidsMatchTheTypeLibrary() {
  auto* action = Create<IDispatch>("CoCreateInstance IDispatch", CLSID_SmartTagActionMeridel, IID_IDispatch);
  ITypeInfo* type_info = nullptr;
  // Without an object the check gets E_FAIL, so the missing type information is counted as a
  // failure before the return.
  CheckOk("GetTypeInfo", action ? action->GetTypeInfo(0, 0, &type_info) : E_FAIL);
  if (!action || !type_info) return;
  const wchar_t* methods[] = {L"InsertPivotTable",
                              L"ExportRegCode",
                              L"OpenExchange_Calendar",
                              L"GetSalesdata",
                              L"Login",
                              L"GetContactdata",
                              L"ExportACTCode",
                              L"GetNotesHistorydata",
                              L"GetActivitydata",
                              L"GetWebdata",
                              L"GetContactActdata",
                              L"GetSalesdataWord",
                              L"GetCurrentActdata",
                              L"GetProductPickList",
                              L"AddNotesHistorydata",
                              L"AddSalesdata",
                              L"AddOutLookdata",
                              L"AddOutLookWorddata",
                              L"AddOutLookExceldata"};
  // The methods must stay in the type library's order, since each is expected one dispid after the
  // last: Login, the fifth, has 0x60030004 and AddOutLookExceldata, the nineteenth, 0x60030012.
  DISPID expected = 0x60030000;
  for (const wchar_t* method : methods) {
    LPOLESTR name = const_cast<LPOLESTR>(method);
    DISPID served = DISPID_UNKNOWN, published = DISPID_UNKNOWN;
    action->GetIDsOfNames(IID_NULL, &name, 1, 0, &served);
    type_info->GetIDsOfNames(&name, 1, &published);
    // If both lookups failed, this would compare DISPID_UNKNOWN with itself and pass; the check of
    // the published order catches that case.
    Check(Utf8(method).c_str(), served, published);
    Check("published order", published, expected++);
  }
  type_info->Release();
  action->Release();
}

}  // namespace

int main() {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    // Even this early exit prints a closing line, so the runner sees a counted failure and not a
    // crash.
    std::printf("COM could not be initialised\n0 passed, 1 failed\n");
    return 1;
  }
  RecognizerByVtable();
  // Message boxes go to this thread's transcript, not to the screen.
  using UseScripted = HRESULT(WINAPI*)();
  // Comes after the recognizer test because its CoCreateInstance loads the DLL that
  // GetModuleHandleW looks up. It comes before the action test so that no verb opens a window that
  // waits for a person.
  auto use_scripted = reinterpret_cast<UseScripted>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"tagwright.dll"), "TagwrightUseScriptedUserInterface")));
  CheckOk("scripted user interface", use_scripted ? use_scripted() : E_FAIL);
  ActionByVtable();
  DispidsMatchTheTypeLibrary();
  CoUninitialize();
  // Printed after COM has shut down, so a crash during the shutdown also leaves the run without
  // its closing line.
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
