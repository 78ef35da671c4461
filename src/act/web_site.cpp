// GetWebdata, "Contact Web Site": a browser window on the web address of
// every contact of the tagged account, or on the vendor's own site for the
// built-in terms.
#include "act/act_fields.h"
#include "act/act_login.h"
#include "component_settings.h"
#include "actions/procedures.h"
#include "outside/internet_explorer.h"

namespace tw::act {

namespace {

constexpr int16_t kWebSiteField = 94;

// A window of its own that stays open when the component lets it go.
void OpenBrowserOn(const std::string& address) {
  const outside::InternetExplorer browser = outside::InternetExplorer::Create();
  browser.Navigate2(address);
  browser.SetVisible(true);
}

}  // namespace

std::string GetWebdata(actions::ProcedureArguments& arguments) {
  const std::optional<outside::ActDatabase> database = OpenContactDatabase(arguments.dbName);
  if (!database) return {};
  outside::ActRecordSet contacts = database->Contact();
  // Unlike the other contact verbs, the built-in terms count here only as
  // typed in lower case, and the account is looked up as typed.
  automation::Variant account(arguments.text.ToString());
  if (account.StringRef() == "link" || account.StringRef() == "korvane") {
    OpenBrowserOn(VendorWebAddress());
    return {};
  }
  // An empty text names no account: ACT! would match it with every contact
  // and open a window for each.
  const bool named = !account.StringRef().empty();
  if (named) contacts.Lookup(kCompanyField, account, kLookupBeginsWith);
  if (database->IsOpen()) {
    if (named) {
      for (contacts.MoveFirst(); !contacts.IsEOF(); contacts.MoveNext()) {
        OpenBrowserOn(contacts.Data(kWebSiteField).ToString());
      }
    }
    contacts = {};
    database->Close();
  }
  return {};
}

}  // namespace tw::act
