// GetContactdata, "Contact Details": the tagged contact's fields into the
// fixed cells of the form laid out in the active worksheet.
#include "act/act_login.h"
#include "act/contact_search.h"
#include "actions/procedures.h"
#include "automation/apartment.h"
#include "outside/excel.h"

namespace tw::act {

namespace {

using automation::Variant;

// Every write fetches the active sheet afresh: a user who switches sheets
// while the run yields gets the remaining cells on the new sheet.
void WriteCell(const outside::ExcelApplication& excel, const char* address, const Variant& value) {
  excel.ActiveSheet().Range(address).SetValue(value);
}

void WriteContact(const outside::ExcelApplication& excel, const outside::ActRecordSet& contacts) {
  WriteCell(excel, "D13", contacts.Data(25));
  WriteCell(excel, "D14", Variant(JoinedText(contacts.Data(27)) + " " + JoinedText(contacts.Data(28)) + " " +
                                  JoinedText(contacts.Data(29))));
  WriteCell(excel, "D15", contacts.Data(30));
  WriteCell(excel, "F15", contacts.Data(31));
  WriteCell(excel, "H15", contacts.Data(32));
  WriteCell(excel, "D16", contacts.Data(35));
}

}  // namespace

std::string GetContactdata(actions::ProcedureArguments& arguments) {
  automation::UserInterface& ui = automation::Apartment::Current().ui();
  const outside::ExcelApplication excel(arguments.oex.ToObject());
  excel.Application().SetStatusBar("Working Please Wait");
  ui.DoEvents();
  const std::optional<outside::ActDatabase> database = OpenContactDatabase(arguments.dbName);
  if (!database) return {};
  ui.SetMousePointer(automation::MousePointer::kHourglass);
  outside::ActRecordSet contacts = database->Contact();
  const bool named = LookUpContacts(contacts, ContactSearchText(arguments.text));
  if (database->IsOpen()) {
    if (named) contacts.MoveFirst();
    while (named && !contacts.IsEOF()) {
      WriteContact(excel, contacts);
      ui.DoEvents();
      contacts.MoveNext();
    }
    contacts = {};
    database->Close();
  }
  ui.SetMousePointer(automation::MousePointer::kDefault);
  excel.Application().SetStatusBar("Ready");
  return {};
}

}  // namespace tw::act
