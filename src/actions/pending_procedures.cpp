// Procedures of the interface whose work comes with the contact database
// link and the tag list generators. They keep the interface whole meanwhile.
#include "actions/procedures.h"

namespace tw {

namespace act {
std::string GetSalesdata(actions::ProcedureArguments&) { return {}; }
std::string GetContactdata(actions::ProcedureArguments&) { return {}; }
std::string GetNotesHistorydata(actions::ProcedureArguments&) { return {}; }
std::string GetActivitydata(actions::ProcedureArguments&) { return {}; }
std::string GetWebdata(actions::ProcedureArguments&) { return {}; }
std::string GetSalesdataWord(actions::ProcedureArguments&) { return {}; }
std::string GetProductPickList(actions::ProcedureArguments&) { return {}; }
std::string AddNotesHistorydata(actions::ProcedureArguments&) { return {}; }
std::string AddSalesdata(actions::ProcedureArguments&) { return {}; }
}  // namespace act

namespace officelinks {
void OpenExchange_Calendar() {}
}  // namespace officelinks

}  // namespace tw
