// Cases shared by the verbs that add records for the tagged contact (the
// quote as a note, the quote lines as sales): the ways ACT! refuses a save,
// the ways the search text ends up empty, and the message shown when no
// contact matches.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "act_procedures/procedure_home.h"
#include "support/act_database_faults.h"

namespace tw::act::testing {

// A save ACT! refuses. `arrange` sets the refusal up before the verb runs;
// what it returns is held while the verb runs (run under a ShortLockWait).
// `reason` is the text that follows "error! " in the message box.
struct RefusedSave {
  const char* what;
  std::function<std::unique_ptr<tw::testing::HeldLock>(ProcedureHome&)> arrange;
  std::function<std::string(ProcedureHome&)> reason;
};

// Refusals of a save into `table`, whose records ACT! calls `record_kind`
// ("NOTEHISTORY", "Sales") in its messages: a trigger refusing every new
// record, and another program holding the database's write lock.
inline std::vector<RefusedSave> RefusedSaves(const std::string& table, const std::string& record_kind) {
  const std::string prefix = "ACT! could not save the " + record_kind + " record: ";
  return {
      {"ACT! refuses the record",
       [table](ProcedureHome& home) {
         home.Sql().Execute("CREATE TRIGGER refused BEFORE INSERT ON " + table +
                            " BEGIN SELECT RAISE(ABORT, 'the records are closed'); END");
         return std::unique_ptr<tw::testing::HeldLock>();
       },
       [prefix](ProcedureHome&) { return prefix + "the records are closed"; }},
      {"another program keeps the database locked",
       [](ProcedureHome& home) {
         return std::make_unique<tw::testing::HeldLock>(home.database(), tw::testing::HeldLock::Kind::kWrites);
       },
       [prefix](ProcedureHome& home) {
         return prefix + "the ACT! database " + home.database().string() +
                " is locked by another program; try again when that program has finished with it";
       }},
  };
}

// Ways the tag "link" or "korvane" leaves no text to search for, which ACT!
// would match with every contact: the user cancels ACT!'s busy message
// (shown before the verb's own), or ACT! shows a contact without a name.
struct EmptySearchText {
  const char* what;
  std::function<void(ProcedureHome&)> arrange;
  std::vector<std::string> boxes_before;
};

inline const std::vector<EmptySearchText>& EmptySearchTexts() {
  static const std::vector<EmptySearchText> cases = {
      {"busy message cancelled",
       [](ProcedureHome& home) {
         home.SetAppState("busy", "1");
         home.ui().QueueAnswer(automation::MsgBoxResult::kCancel);
       },
       {"ACT! application is waiting"}},
      {"the contact shown has no name",
       [](ProcedureHome& home) {
         home.Sql().Execute("UPDATE contacts SET contact = '' WHERE record_id = 7");
         home.SetAppState("shown_contact_id", "7");
       },
       {}},
  };
  return cases;
}

// The message of a verb that found no contact for `tag`; `searched_for` is
// given when the search text differs from the tag's.
inline std::string NoContactMatchesMessage(const std::string& tag, const char* searched_for = nullptr) {
  std::string message = "No ACT! contact matches \"" + tag + "\"";
  if (searched_for) message += " (searched for \"" + std::string(searched_for) + "\")";
  return message +
         ". The tag's text is looked up among the contacts' names (the Contact field), not their companies. "
         "Nothing was added to ACT!.";
}

}  // namespace tw::act::testing
