/*
 * Answers automation calls on a small Outlook object model through one member table per class. An
 * application hands its journal folder to the items it creates, property writes fill an item's
 * entry in memory, and Display turns that entry into a file and a transcript event. An attachment
 * collection holds a shared handle to its item and appends to the item's own list, so links added
 * through one collection are seen by the next and by Display. Properties and links must therefore
 * be set before Display.
 */
#include "platform/outlook/outlook_application.h"

#include "automation/apartment.h"
#include "automation/clock.h"
#include "automation/error.h"

namespace tw::platform::outlook {

using automation::CallArgs;
using automation::MemberTable;
using automation::Variant;

namespace {

constexpr const char* kErrorSource = "Microsoft Outlook";

// The separator goes in only once something precedes it, which relies on Add refusing empty paths.
// Links "a.doc" and "b.doc" give "a.doc; b.doc"; no links give an empty string.
std::string JoinedLinks(const std::vector<std::string>& links) {
  std::string joined;
  for (const std::string& link : links) {
    if (!joined.empty()) joined += "; ";
    joined += link;
  }
  return joined;
}

}  // namespace

// Built on the first call and then shared by all instances, so a handler must reach its object
// through the argument passed in and never capture one.
const MemberTable<Application>& Application::Members() {
  static const MemberTable<Application> table = [] {
    MemberTable<Application> t;
    t.Property("Name", [](Application&, const CallArgs&) { return Variant("Outlook"); });
    t.Method("CreateItem", {"ItemType"}, [](Application& self, const CallArgs& a) {
      const int32_t type = a[0].ToLong();
      if (type != kOlJournalItem) {
        automation::Raise(automation::vberr::kInvalidProcedureCall, kErrorSource,
                          "This Outlook makes journal entries only (CreateItem 4), not item type " +
                              std::to_string(type));
      }
      // The item gets its own copy of the folder path, so it can still be displayed after the
      // application object is gone.
      return Variant(std::make_shared<JournalItem>(self.journal_folder_));
    });
    return t;
  }();
  return table;
}

std::filesystem::path JournalItem::Display() {
  // Writing comes before recording: when WriteJournalFile raises, no event is added, so a
  // "journal_entry" event stands for a file that exists.
  const std::filesystem::path file = WriteJournalFile(journal_folder_, entry_, automation::VbNow());
  auto& event = automation::Apartment::Current().transcript().Add("journal_entry");
  event.fields.emplace_back("subject", Variant(entry_.subject));
  event.fields.emplace_back("type", Variant(entry_.type));
  event.fields.emplace_back("attachments", Variant(JoinedLinks(entry_.links)));
  event.fields.emplace_back("file", Variant(file.string()));
  return file;
}

const MemberTable<JournalItem>& JournalItem::Members() {
  static const MemberTable<JournalItem> table = [] {
    MemberTable<JournalItem> t;
    // `t` is captured by reference because this helper runs only while the table is built. The two
    // handlers outlive it, so they take `field` by value.
    auto text_property = [&t](std::string name, std::string JournalEntry::*field) {
      t.Property(
          std::move(name), [field](JournalItem& self, const CallArgs&) { return Variant(self.entry_.*field); },
          [field](JournalItem& self, const CallArgs&, const Variant& value) { self.entry_.*field = value.ToString(); });
    };
    text_property("Subject", &JournalEntry::subject);
    text_property("Type", &JournalEntry::type);
    text_property("Body", &JournalEntry::body);
    t.Property("Attachments", [](JournalItem& self, const CallArgs&) {
      // The collection shares ownership of the item, which keeps the entry alive while a script
      // holds only the collection. shared_from_this requires that the item itself was made through
      // a shared_ptr.
      return Variant(std::make_shared<Attachments>(std::static_pointer_cast<JournalItem>(self.shared_from_this())));
    });
    // Modal or not, the call returns once the entry is written: nobody is
    // there to close the window.
    t.Method(
        "Display", {"Modal"},
        [](JournalItem& self, const CallArgs&) {
          self.Display();
          return Variant();
        },
        0);
    return t;
  }();
  return table;
}

const MemberTable<Attachments>& Attachments::Members() {
  static const MemberTable<Attachments> table = [] {
    MemberTable<Attachments> t;
    t.Method(
        "Add", {"Source", "Type", "Position", "DisplayName"},
        [](Attachments& self, const CallArgs& a) {
          const std::string source = a[0].ToString();
          // Has is tested first so that a missing Type raises this error and a[1] is never read.
          if (!a.Has(1) || a[1].ToLong() != kOlByReference) {
            automation::Raise(automation::vberr::kInvalidProcedureCall, kErrorSource,
                              "This Outlook attaches links only (Type 4, olByReference)");
          }
          if (source.empty()) {
            automation::Raise(automation::vberr::kInvalidProcedureCall, kErrorSource,
                              "Cannot attach a link: no file was named");
          }
          // Links go to the end, so the order of the Add calls gives the 1-based index that Item
          // expects.
          self.item_->entry_.links.push_back(source);
          return Variant(std::make_shared<Attachment>(source));
        },
        1);
    t.Property("Count", [](Attachments& self, const CallArgs&) {
      return Variant(static_cast<int32_t>(self.item_->entry_.links.size()));
    });
    t.Method("Item", {"Index"}, [](Attachments& self, const CallArgs& a) {
      const int32_t index = a[0].ToLong();
      const auto& links = self.item_->entry_.links;
      // The lower bound matters on its own: 0 would pass the size test and then index one before
      // the first element. With two links, 1 and 2 are accepted while 0 and 3 raise.
      if (index < 1 || static_cast<size_t>(index) > links.size()) {
        automation::Raise(automation::vberr::kSubscriptOutOfRange, kErrorSource,
                          "Array index out of bounds: attachment " + std::to_string(index));
      }
      return Variant(std::make_shared<Attachment>(links[static_cast<size_t>(index - 1)]));
    });
    return t;
  }();
  return table;
}

const MemberTable<Attachment>& Attachment::Members() {
  static const MemberTable<Attachment> table = [] {
    MemberTable<Attachment> t;
    t.Property("PathName", [](Attachment& self, const CallArgs&) { return Variant(self.path_name_); });
    // A constant is enough, since Add refuses any other type.
    t.Property("Type", [](Attachment&, const CallArgs&) { return Variant(kOlByReference); });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::outlook
