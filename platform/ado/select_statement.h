// The one query the Exchange stand-in answers: every column of one mail
// folder, "SELECT * FROM Inbox" (keywords in any case, the name bare or in
// brackets, "[Sent Items]", an optional ";" at the end).
#pragma once

#include <string>
#include <string_view>

namespace tw::platform::ado {

// The folder the statement reads. Raises DB_E_ERRORSINCOMMAND with a
// description of what is answered for any other statement.
std::string TableOfSelectAll(std::string_view statement);

}  // namespace tw::platform::ado
