// The Exchange inbox query: OpenExchange_Calendar (declared with the action
// class's procedures) reads the mailbox's inbox through ADO and JET's
// Exchange driver, takes the connection's string as the database name and
// opens the detail view.
#pragma once

#include <string>
#include <string_view>

namespace tw::officelinks {

// The connection string for the mailbox whose owner's display name is
// `mailbox_name`, its pieces joined with nothing between them:
// "Exchange 4.0;MAPILEVEL=Mailbox - <name>|;PROFILE=MS Exchange Settings;"
// "TABLETYPE=0;DATABASE=C:\WINDOWS\TEMP\;".
std::string ExchangeConnectionString(std::string_view mailbox_name);

}  // namespace tw::officelinks
