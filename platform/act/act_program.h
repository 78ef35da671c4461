// The running ACT! program behind "ACTOLE.APPOBJECT": the database it has
// open and the state a person or a test sets in that database's app_state
// table (key, value):
//   shown_contact_id      unique ID of the contact its view shows (field 1)
//   busy                  "1": the views answer GetLastError with 172
//   isdbopen_after_calls  isdbopen turns true at this call after opendb
//                         (default 1; 0 or less: never, the program hangs)
//   view_available        "0": Views.GetView(1) gives Nothing
//   list_view_available   "0": Views.CreateEx(1, "CL", 2) gives Nothing
// State is read at every call, so it may change while the program runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/act/database_session.h"

namespace tw::platform::act {

inline constexpr std::string_view kShownContactKey = "shown_contact_id";
inline constexpr std::string_view kBusyKey = "busy";
inline constexpr std::string_view kIsDbOpenAfterCallsKey = "isdbopen_after_calls";
inline constexpr std::string_view kViewAvailableKey = "view_available";
inline constexpr std::string_view kListViewAvailableKey = "list_view_available";

// The error code of a busy ACT! program.
inline constexpr int32_t kActBusyCode = 172;

class ActProgram {
 public:
  // Opens the database (raising as the database object's Open does).
  void Open(std::string_view name);
  bool has_database() const { return session_ != nullptr; }
  // Raises 440 while no database is open.
  Connection& database();
  const std::filesystem::path& database_path() const;

  std::string State(std::string_view key, std::string_view fallback);
  // The state as a whole number; text that is none gives the fallback.
  int64_t StateNumber(std::string_view key, int64_t fallback);
  void SetState(std::string_view key, std::string_view value);

 private:
  std::shared_ptr<DatabaseSession> session_;
};

// Sets one state key in the ACT! database file at `database`, for people
// and tests that steer the running program.
void SetAppState(const std::filesystem::path& database, std::string_view key, std::string_view value);

}  // namespace tw::platform::act
