/*
 * Logs a connection on to a mailbox and offers its members to automation callers through a member
 * table. Open picks the connection string, checks the provider, parses the Exchange source and
 * finds the mailbox folder, and only then stores the results and adds an event to the transcript.
 * The open_ flag governs the rest: Open and the property setters need a closed connection, Close
 * an open one.
 */
#include "platform/ado/connection.h"

#include <cctype>

#include "automation/apartment.h"
#include "automation/connection_secrets.h"
#include "platform/ado/ado_errors.h"
#include "platform/ado/mail_store.h"

namespace tw::platform::ado {

using automation::CallArgs;
using automation::MemberTable;
using automation::Variant;

namespace {

// Compares the whole name without regard to case. The casts matter because tolower is undefined
// for negative char values.
bool IsJetProvider(std::string_view name) {
  constexpr std::string_view kJet = kJetProvider;
  if (name.size() != kJet.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(kJet[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

void Connection::Open(const std::string& connection_string) {
  if (open_) RaiseAdo(aderr::kObjectOpen, kConnectionSource);
  // After an earlier Open the property holds the reported string, which names the provider and the
  // driver properties, so a closed connection can be opened again without an argument.
  const std::string text = connection_string.empty() ? connection_string_ : connection_string;
  const std::vector<ConnectionPiece> pieces = SplitConnectionString(text);
  // "Provider=" in the string wins over the property, even when its value is empty, which is then
  // refused. With neither set, the initial "MSDASQL.1" is refused with 3706.
  const std::string* named_provider = FindConnectionValue(pieces, "Provider");
  const std::string provider = named_provider ? *named_provider : provider_;
  if (!IsJetProvider(provider)) {
    RaiseAdo(aderr::kProviderNotFound, kConnectionSource,
             "Provider cannot be found. It may not be properly installed. ('" +
                 automation::MaskConnectionSecrets(provider) +
                 "': this ADO offers Microsoft.Jet.OLEDB.4.0 with its Exchange driver only.)");
  }
  // Parsing and the mailbox lookup may raise, so they fill locals first and the members change
  // only once both have succeeded.
  ExchangeSource source = ParseExchangeSource(text);
  std::filesystem::path mailbox = FindMailbox(home_, source.mailbox_owner);
  source_ = std::move(source);
  mailbox_folder_ = std::move(mailbox);
  provider_ = kJetProvider;
  connection_string_ = ReportedConnectionString(source_);
  open_ = true;
  auto& event = automation::Apartment::Current().transcript().Add("ado_connect");
  event.fields.emplace_back("mailbox", Variant(source_.store));
  event.fields.emplace_back("profile", Variant(source_.profile));
  event.fields.emplace_back("folder", Variant(mailbox_folder_.string()));
}

// The source, folder and connection string are kept for a later Open. Closing twice raises 3704.
void Connection::Close() {
  if (!open_) RaiseAdo(aderr::kObjectClosed, kConnectionSource);
  open_ = false;
}

// The table is built on the first call and shared by all connections, so the lambdas reach their
// object through `self` and capture nothing.
const MemberTable<Connection>& Connection::Members() {
  static const MemberTable<Connection> table = [] {
    MemberTable<Connection> t;
    // The setter stores any text; the provider is checked only in Open.
    t.Property(
        "Provider", [](Connection& self, const CallArgs&) { return Variant(self.provider_); },
        [](Connection& self, const CallArgs&, const Variant& value) {
          if (self.open_) RaiseAdo(aderr::kObjectOpen, kConnectionSource);
          self.provider_ = value.ToString();
        });
    t.Property(
        "ConnectionString", [](Connection& self, const CallArgs&) { return Variant(self.connection_string_); },
        [](Connection& self, const CallArgs&, const Variant& value) {
          if (self.open_) RaiseAdo(aderr::kObjectOpen, kConnectionSource);
          self.connection_string_ = value.ToString();
        });
    // A missing ConnectionString becomes "", which makes Open use the property. The other three
    // arguments are accepted but not read.
    t.Method(
        "Open", {"ConnectionString", "UserID", "Password", "Options"},
        [](Connection& self, const CallArgs& a) {
          self.Open(a.Or(0, Variant("")).ToString());
          return Variant();
        },
        0);
    t.Method("Close", {}, [](Connection& self, const CallArgs&) {
      self.Close();
      return Variant();
    });
    t.Property("State", [](Connection& self, const CallArgs&) {
      return Variant(self.open_ ? kStateOpen : kStateClosed);
    });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::ado
