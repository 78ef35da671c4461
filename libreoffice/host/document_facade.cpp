/*
 * Answers the component's late-bound member calls on Word-like and Excel-like objects by
 * forwarding them to a HostDocument. MakeVerbHost wraps an application object in a target; a verb
 * goes from the target to the application, and from there to document, sheet and range objects
 * made anew on each request. They share the one document through shared_ptr, so an object handed
 * out stays usable after its maker is gone. Names, cell values and the saved flag are read from
 * the document at each call; only the status text and a range's address are kept here.
 */
#include "document_facade.h"

#include "automation/error.h"
#include "automation/member_table.h"

namespace tw::libreoffice {

HostDocument::~HostDocument() = default;

namespace {

using automation::CallArgs;
using automation::MemberTable;
using automation::ObjectRef;
using automation::Variant;

using DocumentRef = std::shared_ptr<HostDocument>;

// Serves both as the application's Name and as the source of the errors raised here. A document of
// another kind falls through to the plain product name.
std::string ProductName(const HostDocument& document) {
  switch (document.Kind()) {
    case DocumentKind::kText: return "LibreOffice Writer";
    case DocumentKind::kSpreadsheet: return "LibreOffice Calc";
    case DocumentKind::kOther: break;
  }
  return "LibreOffice";
}

// The message joins product and member: ActiveDocument on a spreadsheet ends in "LibreOffice Calc
// ActiveDocument".
[[noreturn]] void RaiseNotSupported(const HostDocument& document, std::string_view member) {
  automation::Raise(automation::vberr::kMemberNotSupported, ProductName(document),
                    "Object doesn't support this property or method: " + ProductName(document) + " " +
                        std::string(member));
}

// Returns only when the kind matches, so a getter calls it before it makes the object to hand out.
void RequireKind(const HostDocument& document, DocumentKind kind, std::string_view member) {
  if (document.Kind() != kind) RaiseNotSupported(document, member);
}

// The open document: Word's Document or Excel's Workbook.
class DocumentObject : public automation::Automatable<DocumentObject> {
 public:
  explicit DocumentObject(DocumentRef document) : document_(std::move(document)) {}
  std::string_view TypeName() const override { return "Document"; }

  static const MemberTable<DocumentObject>& Members() {
    // Built on the first call and shared by all objects of the class; that is why the handlers
    // capture nothing and get their object as `self`.
    static const MemberTable<DocumentObject> table = [] {
      MemberTable<DocumentObject> t;
      t.Property("Name", [](DocumentObject& self, const CallArgs&) { return Variant(self.Name()); });
      t.Property("Path", [](DocumentObject& self, const CallArgs&) {
        // The folder of "/docs/a.odt" is "/docs", with no slash at the end. Without a saved file
        // the path is empty, and so is its parent.
        return Variant(self.document_->SavedFile().parent_path().string());
      });
      // Excel's FullName takes a locale identifier, Word's none.
      t.Method("FullName", {"LocaleID"}, [](DocumentObject& self, const CallArgs&) { return Variant(self.FullName()); },
               0);
      // Saved speaks of pending changes, not of a file: a new document without changes answers
      // True while its Path is empty.
      t.Property("Saved", [](DocumentObject& self, const CallArgs&) { return Variant(!self.document_->IsModified()); });
      return t;
    }();
    return table;
  }

 private:
  // As Word and Excel answer before a first save: the window's title.
  std::string Name() const {
    // SavedFile is asked once, so the test and the answer concern the same path. "/docs/a.odt"
    // gives "a.odt" here and the whole path in FullName.
    const auto file = document_->SavedFile();
    return file.empty() ? document_->Title() : file.filename().string();
  }
  std::string FullName() const {
    const auto file = document_->SavedFile();
    return file.empty() ? document_->Title() : file.string();
  }

  DocumentRef document_;
};

// One cell reference, kept as text and not checked when the object is made: a bad address raises
// only when Value is read or written. The document resolves it on the sheet active at that moment,
// so a range kept while the user changes sheets follows to the new one.
class RangeObject : public automation::Automatable<RangeObject> {
 public:
  RangeObject(DocumentRef document, std::string address)
      : document_(std::move(document)), address_(std::move(address)) {}
  std::string_view TypeName() const override { return "Range"; }

  static const MemberTable<RangeObject>& Members() {
    static const MemberTable<RangeObject> table = [] {
      MemberTable<RangeObject> t;
      t.Property(
          "Value", [](RangeObject& self, const CallArgs&) { return self.document_->CellValue(self.address_); },
          [](RangeObject& self, const CallArgs&, const Variant& value) {
            // The Variant goes on unconverted, so the document sees the type the caller assigned.
            self.document_->SetCellValue(self.address_, value);
          });
      // Gives back the text the range was asked for with: "D13" stays "D13".
      t.Property("Address", [](RangeObject& self, const CallArgs&) { return Variant(self.address_); });
      return t;
    }();
    return table;
  }

 private:
  DocumentRef document_;
  std::string address_;
};

// Stands for whichever sheet is active when a member is called, not for the one active when the
// object was made.
class SheetObject : public automation::Automatable<SheetObject> {
 public:
  explicit SheetObject(DocumentRef document) : document_(std::move(document)) {}
  std::string_view TypeName() const override { return "Worksheet"; }

  static const MemberTable<SheetObject>& Members() {
    static const MemberTable<SheetObject> table = [] {
      MemberTable<SheetObject> t;
      t.Property("Name", [](SheetObject& self, const CallArgs&) { return Variant(self.document_->ActiveSheetName()); });
      t.IndexedProperty("Range", {"Cell1"}, [](SheetObject& self, const CallArgs& a) {
        return Variant(ObjectRef(std::make_shared<RangeObject>(self.document_, a[0].ToString())));
      });
      return t;
    }();
    return table;
  }

 private:
  DocumentRef document_;
};

// Word's or Excel's Application, answered by the document's own window.
class ApplicationObject : public automation::Automatable<ApplicationObject> {
 public:
  explicit ApplicationObject(DocumentRef document) : document_(std::move(document)) {}
  std::string_view TypeName() const override { return "Application"; }
  // Word's and Excel's _Application interfaces, by their published identifiers.
  bool Implements(std::string_view interface_id) const override {
    // The comparison is exact, braces and upper case included. A document of another kind claims
    // neither interface.
    switch (document_->Kind()) {
      case DocumentKind::kText: return interface_id == "{00020970-0000-0000-C000-000000000046}";
      case DocumentKind::kSpreadsheet: return interface_id == "{000208D5-0000-0000-C000-000000000046}";
      case DocumentKind::kOther: break;
    }
    return false;
  }

  static const MemberTable<ApplicationObject>& Members() {
    static const MemberTable<ApplicationObject> table = [] {
      MemberTable<ApplicationObject> t;
      // shared_from_this needs an object already owned by a shared_ptr, so create this class with
      // make_shared, as MakeVerbHost does.
      t.Property("Application",
                 [](ApplicationObject& self, const CallArgs&) { return Variant(self.shared_from_this()); });
      t.Property("Name",
                 [](ApplicationObject& self, const CallArgs&) { return Variant(ProductName(*self.document_)); });
      t.Property("ActiveDocument", [](ApplicationObject& self, const CallArgs&) {
        RequireKind(*self.document_, DocumentKind::kText, "ActiveDocument");
        return Variant(ObjectRef(std::make_shared<DocumentObject>(self.document_)));
      });
      // Hands out the same class as ActiveDocument, since the members answered are the same for
      // both; only the kind check differs.
      t.Property("ActiveWorkbook", [](ApplicationObject& self, const CallArgs&) {
        RequireKind(*self.document_, DocumentKind::kSpreadsheet, "ActiveWorkbook");
        return Variant(ObjectRef(std::make_shared<DocumentObject>(self.document_)));
      });
      t.Property("ActiveSheet", [](ApplicationObject& self, const CallArgs&) {
        RequireKind(*self.document_, DocumentKind::kSpreadsheet, "ActiveSheet");
        return Variant(ObjectRef(std::make_shared<SheetObject>(self.document_)));
      });
      // The document's window is already showing: LibreOffice owns it.
      t.Property(
          "Visible", [](ApplicationObject&, const CallArgs&) { return Variant(true); },
          [](ApplicationObject&, const CallArgs&, const Variant&) {});
      // Excel's StatusBar: a text, or False to give the bar back.
      t.Property(
          "StatusBar", [](ApplicationObject& self, const CallArgs&) { return Variant(self.status_); },
          [](ApplicationObject& self, const CallArgs&, const Variant& value) {
            // Any value that is not a string, False included, becomes empty text, which clears the
            // bar; a later read then gives that empty text.
            self.status_ = value.IsString() ? value.ToString() : "";
            self.document_->SetStatusText(self.status_);
          });
      return t;
    }();
    return table;
  }

 private:
  DocumentRef document_;
  // The last text set through this object. It is kept because HostDocument can show a status but
  // not report it.
  std::string status_;
};

// The object at the tag: Office's target, of which the dispatcher reads
// only the Application.
class TagTarget : public automation::Automatable<TagTarget> {
 public:
  explicit TagTarget(ObjectRef application) : application_(std::move(application)) {}
  std::string_view TypeName() const override { return "Range"; }

  static const MemberTable<TagTarget>& Members() {
    static const MemberTable<TagTarget> table = [] {
      MemberTable<TagTarget> t;
      t.Property("Application", [](TagTarget& self, const CallArgs&) { return Variant(self.application_); });
      return t;
    }();
    return table;
  }

 private:
  // Ownership runs one way, from target to application to document, so holding the target keeps
  // all three alive without a cycle.
  ObjectRef application_;
};

}  // namespace

// `document` must not be null. The name is copied into the result, so `office_application_name`
// need not outlive the call.
VerbHost MakeVerbHost(std::shared_ptr<HostDocument> document, std::string_view office_application_name) {
  std::string name;
  switch (document->Kind()) {
    case DocumentKind::kText: name = "Word.Application (LibreOffice Writer)"; break;
    case DocumentKind::kSpreadsheet: name = "Excel.Application (LibreOffice Calc)"; break;
    case DocumentKind::kOther: name = office_application_name; break;
  }
  // The move leaves `document` empty, so its kind has to be read before this line.
  auto application = std::make_shared<ApplicationObject>(std::move(document));
  return {std::move(name), std::make_shared<TagTarget>(std::move(application))};
}

}  // namespace tw::libreoffice
