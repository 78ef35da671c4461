// A home of the test's own with the ADO stand-in registered for it, and the
// late-bound steps a client takes to read a mail folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "automation/apartment.h"
#include "automation/dispatch.h"
#include "automation/registry.h"
#include "platform/ado/ado_stand_in.h"
#include "platform/ado/mail_store.h"
#include "support/scratch_folder.h"

namespace tw::platform::ado {

class AdoTest : public ::testing::Test {
 protected:
  AdoTest() {
    automation::Apartment::Current().transcript().Clear();
    Register(StandInSettings{home(), false});
  }

  std::filesystem::path home() const { return folder_.path() / "home"; }
  std::filesystem::path Inbox(std::string_view owner) const {
    return MailRoot(home()) / std::string(owner) / "Inbox";
  }

  // The Exchange connection string naming `owner`'s mailbox.
  static std::string ExchangeString(std::string_view owner, std::string_view folder_path = "") {
    return "Exchange 4.0;MAPILEVEL=Mailbox - " + std::string(owner) + "|" + std::string(folder_path) +
           ";PROFILE=MS Exchange Settings;TABLETYPE=0;DATABASE=C:\\WINDOWS\\TEMP\\;";
  }

  // Makes an empty Maildir.
  static void MakeMaildir(const std::filesystem::path& folder) {
    for (const char* sub : {"cur", "new", "tmp"}) std::filesystem::create_directories(folder / sub);
  }

  // Stores a message as a mail program would: in "new", or in "cur" with
  // the flags after ":2,".
  static std::filesystem::path Deliver(const std::filesystem::path& maildir, const std::string& name,
                                       std::string_view text, const char* flags = nullptr) {
    const std::filesystem::path file =
        flags ? maildir / "cur" / (name + ":2," + flags) : maildir / "new" / name;
    testing::WriteBytes(file, text);
    return file;
  }

  static automation::ObjectRef NewConnection() { return automation::CreateObject("ADODB.Connection"); }

  // Provider, ConnectionString and Open as the component does it.
  static automation::ObjectRef OpenConnection(const std::string& connection_string) {
    automation::ObjectRef connection = NewConnection();
    automation::Put(connection, "Provider", "Microsoft.JET.OLEDB.4.0");
    automation::Put(connection, "ConnectionString", connection_string);
    automation::Call(connection, "Open", {"", "", "", int32_t{-1}});
    return connection;
  }

  static automation::ObjectRef OpenRecordset(const automation::ObjectRef& connection,
                                             std::string_view source = "Select * from inbox") {
    automation::ObjectRef recordset = automation::CreateObject("ADODB.Recordset");
    automation::Call(recordset, "Open",
                     {source, connection, int32_t{3}, int32_t{1}, int32_t{-1}});
    return recordset;
  }

  // The field at a position (from 0) of the recordset.
  static automation::ObjectRef FieldAt(const automation::ObjectRef& recordset, int16_t position) {
    return automation::CallObject(automation::CallObject(recordset, "Fields"), "Item", {position});
  }
  static automation::Variant ValueAt(const automation::ObjectRef& recordset, std::string_view name) {
    return automation::Call(automation::CallObject(automation::CallObject(recordset, "Fields"), "Item", {name}),
                            "Value");
  }

 private:
  testing::ScratchFolder folder_;
};

}  // namespace tw::platform::ado
