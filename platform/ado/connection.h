// ADODB.Connection on the JET provider's Exchange driver: Open logs on to a
// mailbox of the mail store (mail_store.h) as the connection string names
// it (exchange_source.h).
#pragma once

#include <filesystem>
#include <string>

#include "automation/member_table.h"
#include "platform/ado/exchange_source.h"

namespace tw::platform::ado {

// ADO's ObjectStateEnum.
inline constexpr int32_t kStateClosed = 0;
inline constexpr int32_t kStateOpen = 1;

// The one provider offered, as an open connection names it.
inline constexpr const char* kJetProvider = "Microsoft.Jet.OLEDB.4.0";

class Connection : public automation::Automatable<Connection> {
 public:
  // Mailboxes are looked up under MailRoot(home).
  explicit Connection(std::filesystem::path home) : home_(std::move(home)) {}

  static const automation::MemberTable<Connection>& Members();
  std::string_view TypeName() const override { return "Connection"; }

  // Open(ConnectionString, UserID, Password, Options): a non-empty argument
  // replaces the ConnectionString property. The provider ("Provider=" in
  // the string, else the Provider property) must be Microsoft.Jet.OLEDB.4.0
  // (3706 otherwise); the mailbox folder must exist. On success the
  // ConnectionString becomes ReportedConnectionString and stays so after
  // Close; on failure nothing changes. User and password are not used: the
  // mailbox is reached through the MAPI profile.
  void Open(const std::string& connection_string);
  void Close();

  bool is_open() const { return open_; }
  const ExchangeSource& source() const { return source_; }
  const std::filesystem::path& mailbox_folder() const { return mailbox_folder_; }

 private:
  std::filesystem::path home_;
  // ADO's default provider, the ODBC one, which this stand-in does not offer.
  std::string provider_ = "MSDASQL.1";
  std::string connection_string_;
  bool open_ = false;
  ExchangeSource source_;
  std::filesystem::path mailbox_folder_;
};

}  // namespace tw::platform::ado
