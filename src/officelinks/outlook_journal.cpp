// Journal entries in Outlook for the open document or workbook.
#include "actions/procedures.h"
#include "automation/apartment.h"
#include "outside/excel.h"
#include "outside/outlook.h"
#include "outside/word.h"

namespace tw::officelinks {

namespace {

// The last steps every journal procedure shares: the pointer back to normal
// and one turn of the message loop.
void FinishJournalProcedure() {
  automation::UserInterface& ui = automation::Apartment::Current().ui();
  ui.SetMousePointer(automation::MousePointer::kDefault);
  ui.DoEvents();
}

}  // namespace

std::string AddOutLookdata(actions::ProcedureArguments&) {
  outside::OutlookJournalItem item;
  {
    outside::OutlookApplication outlook = outside::OutlookApplication::Create();
    item = outlook.CreateItem(outside::ol::kJournalItem);
    item.Display();
  }  // Outlook is released before the pointer is reset.
  FinishJournalProcedure();
  return {};
}

std::string AddOutLookWorddata(actions::ProcedureArguments& arguments) {
  const outside::WordApplication word(arguments.oex.ToObject());
  outside::OutlookJournalItem item;
  {
    outside::OutlookApplication outlook = outside::OutlookApplication::Create();
    item = outlook.CreateItem(outside::ol::kJournalItem);
    item.SetSubject(word.ActiveDocument().Name());
    item.SetType("Microsoft Word");
    item.AddAttachment(word.ActiveDocument().FullName(), outside::ol::kByReference);
    item.Display();
  }
  FinishJournalProcedure();
  return {};
}

std::string AddOutLookExceldata(actions::ProcedureArguments& arguments) {
  const outside::ExcelApplication excel(arguments.oex.ToObject());
  outside::OutlookJournalItem item;
  {
    outside::OutlookApplication outlook = outside::OutlookApplication::Create();
    item = outlook.CreateItem(outside::ol::kJournalItem);
    item.SetSubject(excel.ActiveWorkbook().Name());
    item.SetType("Microsoft Excel");
    item.AddAttachment(excel.ActiveWorkbook().FullName(), outside::ol::kByReference);
    item.Display();
  }
  FinishJournalProcedure();
  return {};
}

}  // namespace tw::officelinks
