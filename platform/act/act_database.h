// "ACTOLE.DATABASE": record-level access to one ACT! database.
//
// Open takes the path of an ACT! stand-in file (raising 440 for anything
// else, see DatabaseSession::Open). A multi-user database hands out no
// records until ValidateUser has accepted a user; a failed validation does
// not raise: it sets Error and LastError. The record set members hand out
// one set object per database object and set name, kept until Close.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "automation/member_table.h"
#include "platform/act/act_object.h"
#include "platform/act/database_session.h"
#include "platform/act/record_set.h"

namespace tw::platform::act {

class Database : public ActObject<Database> {
 public:
  void Open(std::string_view name);
  bool IsOpen() const { return session_ && session_->is_open(); }
  // Closing a database that is not open does nothing.
  void Close();
  // Raises 440 while no database is open.
  bool IsMultiUser() const;
  // Checks the user's password against the stored salted hash. Success
  // clears Error; failure sets it and LastError. Records act_validate.
  void ValidateUser(std::string_view user, std::string_view password);
  bool error() const { return error_; }
  const std::string& last_error() const { return last_error_; }
  // The set of that name; raises 440 while no database is open.
  std::shared_ptr<RecordSet> Set(SetName set);

  // The open database's file, or "" while none is open.
  std::string database_path() const { return session_ ? session_->path().string() : std::string(); }

  static const automation::MemberTable<Database>& Members();
  std::string_view TypeName() const override { return "Database"; }

 private:
  DatabaseSession& session() const;

  std::shared_ptr<DatabaseSession> session_;
  std::array<std::shared_ptr<RecordSet>, 5> sets_;
  bool error_ = false;
  std::string last_error_;
};

}  // namespace tw::platform::act
