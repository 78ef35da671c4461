// The procedures of the action class that take the common parameter list,
// by the subsystem that carries them out. Each returns the empty string.
#pragma once

#include <string>

#include "actions/procedure_arguments.h"

namespace tw {

namespace officelinks {
std::string AddOutLookdata(actions::ProcedureArguments& arguments);
std::string AddOutLookWorddata(actions::ProcedureArguments& arguments);
std::string AddOutLookExceldata(actions::ProcedureArguments& arguments);
}  // namespace officelinks

// The contact database link: lookups, details, quotes, sales and reports.
namespace act {
std::string GetSalesdata(actions::ProcedureArguments& arguments);
std::string GetContactdata(actions::ProcedureArguments& arguments);
std::string GetNotesHistorydata(actions::ProcedureArguments& arguments);
std::string GetActivitydata(actions::ProcedureArguments& arguments);
std::string GetWebdata(actions::ProcedureArguments& arguments);
std::string GetContactActdata(actions::ProcedureArguments& arguments);
std::string GetSalesdataWord(actions::ProcedureArguments& arguments);
std::string GetProductPickList(actions::ProcedureArguments& arguments);
std::string AddNotesHistorydata(actions::ProcedureArguments& arguments);
std::string AddSalesdata(actions::ProcedureArguments& arguments);
std::string GetCurrentActdata();
bool Login(automation::Variant& objDatabase);
}  // namespace act

namespace taglists {
void ExportRegCode();
void ExportACTCode();
}  // namespace taglists

namespace officelinks {
void OpenExchange_Calendar();
}  // namespace officelinks

}  // namespace tw
