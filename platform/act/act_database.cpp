/*
 * Opens a database session, checks users against their stored password hashes and hands out record
 * sets. Open replaces the session, ValidateUser marks that same session as validated, and Set
 * builds sets that share it, so calls run in that order. Close drops the sets together with the
 * session. Members maps the names scripts call onto these methods.
 */
#include "platform/act/act_database.h"

#include <map>

#include "automation/apartment.h"
#include "platform/act/act_errors.h"
#include "platform/act/password_hash.h"

namespace tw::platform::act {

using automation::CallArgs;
using automation::Variant;

namespace {

// The iteration count most of the database's users have (the larger on a
// tie), or the default for a database without users.
int UsualIterations(Connection& connection) {
  // Kept in ascending order of iteration count, which the tie rule below relies on.
  std::map<int, int> users_with;
  auto select = connection.Cached("SELECT password_hash FROM users");
  while (select->Step()) {
    // A hash that yields 0 iterations is left out of the count.
    if (const int iterations = HashIterations(select->Text(0))) ++users_with[iterations];
  }
  int usual = kDefaultPasswordIterations, most = 0;
  for (const auto& [iterations, users] : users_with) {
    // With two users at 1000 iterations and two at 2000, usual becomes 1000 first, then 2 >= 2
    // replaces it with 2000. A plain > would keep the smaller count.
    if (users >= most) usual = iterations, most = users;
  }
  return usual;
}

}  // namespace

void Database::Open(std::string_view name) {
  // Closing comes first, so when the new database cannot be opened the object ends up closed
  // rather than still on the old one.
  Close();
  session_ = DatabaseSession::Open(name);
  error_ = false;
  auto& event = automation::Apartment::Current().transcript().Add("act_open");
  event.fields.emplace_back("database", Variant(session_->path().string()));
  event.fields.emplace_back("object", Variant("ACTOLE.DATABASE"));
}

void Database::Close() {
  sets_ = {};
  // Sets a caller still holds were built with this session, so it is closed explicitly instead of
  // relying on the last reference going away.
  if (session_) session_->Close();
  session_.reset();
}

DatabaseSession& Database::session() const {
  if (!IsOpen()) RaiseDatabaseError("No ACT! database is open: call Open with the path of a database first");
  return *session_;
}

bool Database::IsMultiUser() const { return session().multi_user(); }

void Database::ValidateUser(std::string_view user, std::string_view password) {
  Connection& connection = session().connection();
  std::string stored_hash;
  {
    // The name column is NOCASE and UNIQUE, so "ANNA" finds the user "Anna" and at most one row
    // comes back.
    auto select = connection.Cached("SELECT password_hash FROM users WHERE name = ?1");
    select->Bind(1, user);
    if (select->Step()) stored_hash = select->Text(0);
  }
  // An unknown name costs the hash a known one costs, so neither the answer
  // nor its time tells whether the name or the password was wrong.
  const std::string decoy = DecoyHash(UsualIterations(connection));
  const bool known = !stored_hash.empty();
  // VerifyPassword stands before known because && would otherwise skip the hashing for an unknown
  // name. The known test then refuses a password that happens to match the decoy.
  const bool ok = VerifyPassword(password, known ? stored_hash : decoy) && known;
  if (ok) {
    session_->MarkValidated();
    error_ = false;
  } else {
    error_ = true;
    last_error_ = "The user name or password is not valid for this ACT! database";
  }
  auto& event = automation::Apartment::Current().transcript().Add("act_validate");
  event.fields.emplace_back("user", Variant(user));
  event.fields.emplace_back("ok", Variant(ok));
}

std::shared_ptr<RecordSet> Database::Set(SetName set) {
  // Called only for the 440 it raises while no database is open.
  session();
  // The enum value is the index, so each SetName must stay below the size of sets_.
  auto& slot = sets_[static_cast<size_t>(set)];
  if (!slot) slot = std::make_shared<RecordSet>(session_, set);
  return slot;
}

const automation::MemberTable<Database>& Database::Members() {
  static const automation::MemberTable<Database> table = [] {
    automation::MemberTable<Database> t;
    t.Method("Open", {"Name"}, [](Database& self, const CallArgs& a) {
      self.Open(a[0].ToString());
      return Variant();
    });
    t.Property("IsOpen", [](Database& self, const CallArgs&) { return Variant(self.IsOpen()); });
    t.Method("Close", {}, [](Database& self, const CallArgs&) {
      self.Close();
      return Variant();
    });
    t.Property("IsMultiUser", [](Database& self, const CallArgs&) { return Variant(self.IsMultiUser()); });
    t.Method("ValidateUser", {"UserName", "Password"}, [](Database& self, const CallArgs& a) {
      self.ValidateUser(a[0].ToString(), a[1].ToString());
      return Variant();
    });
    t.Property("Error", [](Database& self, const CallArgs&) { return Variant(self.error()); });
    t.Property("LastError", [](Database& self, const CallArgs&) { return Variant(self.last_error()); });
    for (SetName set : AllSets()) {
      // The lambda copies set, since it runs long after the loop variable is gone.
      t.Property(std::string(KindOf(set).member), [set](Database& self, const CallArgs&) {
        return Variant(automation::ObjectRef(self.Set(set)));
      });
    }
    return t;
  }();
  return table;
}

}  // namespace tw::platform::act
