/*
 * Answers automation calls on the two collections by looking into lists that the application and
 * the workbook own. Each Members table maps names to lambdas, which receive the collection and the
 * call's arguments, pass the work to the owner and wrap the result in a Variant. Both Item methods
 * share Pick, and Sheets.Add checks its placement arguments before the workbook is asked to
 * change.
 */
#include "platform/excel/collections.h"

#include "automation/error.h"
#include "automation/unicode.h"
#include "platform/excel/application.h"
#include "platform/excel/excel_error.h"
#include "platform/excel/workbook.h"
#include "platform/excel/worksheet.h"

namespace tw::platform::excel {

using automation::CallArgs;
using automation::ObjectRef;
using automation::Variant;

namespace {

[[noreturn]] void RaiseSubscript() {
  automation::Raise(automation::vberr::kSubscriptOutOfRange, std::string(kExcelSource), "Subscript out of range");
}

// Text is taken as a name even when it looks like a number: "2" finds the sheet named 2, not the
// second one. Names are compared in lower case and the first match wins; an index of another type
// is converted to a 1-based position.
template <class Item, class NameOf>
std::shared_ptr<Item> Pick(const std::vector<std::shared_ptr<Item>>& items, const Variant& index, NameOf name_of) {
  if (index.IsString()) {
    std::string wanted = automation::LowercaseSimple(index.StringRef());
    for (const auto& item : items) {
      if (automation::LowercaseSimple(name_of(*item)) == wanted) return item;
    }
    RaiseSubscript();
  }
  int32_t position = index.ToLong();
  // 0 has to be refused before the subtraction below, where it would wrap round to a huge index.
  if (position < 1 || static_cast<size_t>(position) > items.size()) RaiseSubscript();
  return items[static_cast<size_t>(position) - 1];
}

// Sheets.Add's Before and After: a sheet of this workbook.
const Worksheet* PlacementSheet(const Variant& argument, const Workbook& book) {
  if (argument.IsMissing() || argument.IsNothing()) return nullptr;
  auto sheet = std::dynamic_pointer_cast<Worksheet>(argument.ToObject());
  // The cast gives null for an object that is no worksheet, and an index of 0 marks a sheet that
  // is not in this workbook; both raise 1004.
  if (!sheet || book.IndexOf(sheet.get()) == 0) RaiseMethodFailed("Add", "Sheets");
  return sheet.get();
}

}  // namespace

std::shared_ptr<Workbook> Workbooks::Item(const Variant& index) const {
  return Pick(application_->workbooks(), index, [](const Workbook& b) { return b.name(); });
}

const automation::MemberTable<Workbooks>& Workbooks::Members() {
  // Built once, on the first call, and shared by all Workbooks objects, which is why the lambdas
  // take the object as a parameter instead of capturing it.
  static const automation::MemberTable<Workbooks> table = [] {
    automation::MemberTable<Workbooks> t;
    t.Property("Count", [](Workbooks& w, const CallArgs&) {
      return Variant(static_cast<int32_t>(w.application_->workbooks().size()));
    });
    t.Method("Item", {"Index"}, [](Workbooks& w, const CallArgs& a) { return Variant(ObjectRef(w.Item(a[0]))); });
    t.Method(
        "Add", {"Template"},
        [](Workbooks& w, const CallArgs&) { return Variant(ObjectRef(w.application_->AddWorkbook())); }, 0);
    // Only Filename is read; the other arguments are accepted and have no effect.
    t.Method(
        "Open",
        {"Filename", "UpdateLinks", "ReadOnly", "Format", "Password", "WriteResPassword", "IgnoreReadOnlyRecommended",
         "Origin", "Delimiter", "Editable", "Notify", "Converter", "AddToMru", "Local", "CorruptLoad"},
        [](Workbooks& w, const CallArgs& a) {
          return Variant(ObjectRef(w.application_->OpenWorkbook(a[0].ToString())));
        },
        1);
    t.Method("Close", {}, [](Workbooks& w, const CallArgs&) {
      // The list is copied, so the loop does not depend on the application's own list staying
      // unchanged while books are closed. The copy also keeps each book alive until the loop ends.
      auto open = w.application_->workbooks();
      for (const auto& book : open) w.application_->CloseWorkbook(book);
      return Variant();
    });
    auto application = [](Workbooks& w, const CallArgs&) { return Variant(ObjectRef(w.application_)); };
    t.Property("Application", application);
    t.Property("Parent", application);
    return t;
  }();
  return table;
}

std::shared_ptr<Worksheet> Sheets::Item(const Variant& index) const {
  return Pick(workbook_->sheets(), index, [](const Worksheet& s) { return s.name(); });
}

const automation::MemberTable<Sheets>& Sheets::Members() {
  static const automation::MemberTable<Sheets> table = [] {
    automation::MemberTable<Sheets> t;
    t.Property("Count",
               [](Sheets& s, const CallArgs&) { return Variant(static_cast<int32_t>(s.workbook_->sheets().size())); });
    t.Method("Item", {"Index"}, [](Sheets& s, const CallArgs& a) { return Variant(ObjectRef(s.Item(a[0]))); });
    t.Method(
        "Add", {"Before", "After", "Count", "Type"},
        [](Sheets& s, const CallArgs& a) {
          const Worksheet* before = PlacementSheet(a[0], *s.workbook_);
          const Worksheet* after = PlacementSheet(a[1], *s.workbook_);
          // At most one of the two may be given; with neither, AddSheets gets two null pointers.
          // Count defaults to 1, and Type is not read.
          if (before && after) RaiseMethodFailed("Add", "Sheets");
          int32_t count = a.Has(2) ? a[2].ToLong() : 1;
          return Variant(ObjectRef(s.workbook_->AddSheets(before, after, count)));
        },
        0);
    t.Property("Parent", [](Sheets& s, const CallArgs&) { return Variant(ObjectRef(s.workbook_)); });
    t.Property("Application",
               [](Sheets& s, const CallArgs&) { return Variant(ObjectRef(s.workbook_->application())); });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::excel
