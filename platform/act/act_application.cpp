/*
 * Plays the application object of ACT! for automation callers: it opens a database, tells whether
 * one is open and hands out the views. The views are built on the same ActProgram that OpenDb
 * opens. The path of a database opened by name is kept in a file under the home folder and used
 * when opendb comes without a name. Opening also restarts the count of calls by which IsDbOpen
 * decides its answer.
 */
#include "platform/act/act_application.h"

#include <fstream>

#include "automation/apartment.h"
#include "automation/error.h"
#include "automation/regular_file.h"
#include "platform/act/act_errors.h"
#include "platform/file_output.h"

namespace tw::platform::act {

using automation::CallArgs;
using automation::Variant;

std::filesystem::path LastDatabaseFile(const std::filesystem::path& home) { return home / "ACT" / "last_database"; }

std::filesystem::path DefaultDatabasePath(const std::filesystem::path& home) {
  return home / "Database" / "Demo.dbf";
}

// views_ is built from program_, so program_ must be declared before it in the class; declaration
// order, not this list, decides which is set first.
Application::Application(std::filesystem::path home)
    : home_(std::move(home)), program_(std::make_shared<ActProgram>()), views_(std::make_shared<Views>(program_)) {}

std::string Application::RememberedDatabase() const {
  if (home_.empty()) return {};
  std::string text;
  // A false result means the file was read.
  if (!automation::ReadRegularFile(LastDatabaseFile(home_), text)) {
    // OpenDb writes the path followed by a line break, and only the first line counts. Without a
    // line break the whole text is taken.
    const std::string path = text.substr(0, text.find('\n'));
    if (!path.empty()) return path;
  }
  return DefaultDatabasePath(home_).string();
}

void Application::OpenDb(const Variant& value) {
  const std::string named = value.IsEmpty() || value.IsNull() || value.IsMissing() ? "" : value.ToString();
  // Comes first, so that a failed open raises before the counter, the remembered path or the
  // transcript changes.
  program_->Open(named.empty() ? RememberedDatabase() : named);
  isdbopen_calls_ = 0;
  if (!named.empty() && !home_.empty()) {
    // Remembered like ACT!'s most recently used database; a home that
    // cannot keep it only loses that convenience.
    std::error_code ignored;
    std::filesystem::create_directories(LastDatabaseFile(home_).parent_path(), ignored);
    try {
      // Stores the path the program reports after opening, not the name as given. An open without
      // a name does not get here.
      ReplaceFileAtomically(LastDatabaseFile(home_), program_->database_path().string() + "\n", "ACT!");
    } catch (const automation::AutomationError&) {
    }
  }
  auto& event = automation::Apartment::Current().transcript().Add("act_open");
  event.fields.emplace_back("database", Variant(program_->database_path().string()));
  event.fields.emplace_back("object", Variant("ACTOLE.APPOBJECT"));
}

bool Application::IsDbOpen() {
  if (!program_->has_database()) return false;
  ++isdbopen_calls_;
  // With 3 here, the first two calls after opening answer false and the third true. With 1 the
  // first call already answers true, and with 0 or less the answer stays false.
  const int64_t after = program_->StateNumber(kIsDbOpenAfterCallsKey, 1);
  return after >= 1 && isdbopen_calls_ >= after;
}

const automation::MemberTable<Application>& Application::Members() {
  static const automation::MemberTable<Application> table = [] {
    automation::MemberTable<Application> t;
    t.Method("opendb", {"DatabaseName"}, [](Application& self, const CallArgs& a) {
      self.OpenDb(a[0]);
      return Variant();
    });
    t.Property("isdbopen", [](Application& self, const CallArgs&) { return Variant(self.IsDbOpen()); });
    t.Property("Views", [](Application& self, const CallArgs&) {
      return Variant(automation::ObjectRef(self.views()));
    });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::act
