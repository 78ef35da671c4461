// AddNotesHistorydata, "Associate Quote to Contact": the active workbook,
// the quote, recorded as a note/history item of the tagged contact.
#include "act/act_fields.h"
#include "act/act_login.h"
#include "act/contact_search.h"
#include "actions/procedures.h"
#include "automation/apartment.h"
#include "outside/excel.h"

namespace tw::act {

namespace {

constexpr int16_t kNoteTypeField = 25;
constexpr int16_t kRegardingField = 26;
constexpr int16_t kAttachmentField = 28;
constexpr int16_t kNoteContactIdField = 29;
constexpr int16_t kAttachmentType = 101;

void AddQuoteRecord(const outside::ExcelApplication& excel, const outside::ActRecordSet& notes,
                    const outside::ActRecordSet& contacts) {
  notes.Add();
  notes.SetData(kNoteTypeField, kAttachmentType);
  notes.SetData(kRegardingField, excel.ActiveWorkbook().Name());
  notes.SetData(kAttachmentField, excel.ActiveWorkbook().FullName());
  notes.SetData(kNoteContactIdField, contacts.Data(kUniqueIdField));
  // Goto only a saved item: after a refused save it would fail too, and its
  // error would hide the reason ACT! gave for refusing.
  const std::string saved = notes.Update();
  if (!notes.Error()) notes.Goto(saved);
  if (notes.Error()) {
    automation::ShowErrorMessage("error! " + notes.LastError());
  }
}

}  // namespace

std::string AddNotesHistorydata(actions::ProcedureArguments& arguments) {
  const std::optional<outside::ActDatabase> database = OpenContactDatabase(arguments.dbName);
  if (!database) return {};
  automation::UserInterface& ui = automation::Apartment::Current().ui();
  ui.SetMousePointer(automation::MousePointer::kHourglass);
  const outside::ExcelApplication excel(arguments.oex.ToObject());
  {
    const outside::ActRecordSet notes = database->NoteHistory();
    const outside::ActRecordSet contacts = database->Contact();
    const std::string search_text = ContactSearchText(arguments.text);
    // A quote tied to whatever record the set holds would land on an
    // unrelated contact, or on none.
    if (!LookUpContacts(contacts, search_text)) {
      ShowNoContactMatches(arguments.text, search_text);
    } else {
      AddQuoteRecord(excel, notes, contacts);
    }
  }
  ui.SetMousePointer(automation::MousePointer::kDefault);
  excel.Application().SetStatusBar("Ready");
  ui.DoEvents();
  return {};
}

}  // namespace tw::act
