// "ACTOLE.APPOBJECT": the running ACT! program.
//
// opendb(value) opens a database: a path opens that file (as the database
// object's Open does, raising the same errors) and becomes the database
// ACT! last opened; an empty value opens the database ACT! last opened,
// kept in home/ACT/last_database, or home/Database/Demo.dbf when there is
// none. isdbopen then turns true at the call that app_state's
// isdbopen_after_calls names (see act_program.h). Views gives the views
// object (act_views.h). Records act_open.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "automation/member_table.h"
#include "platform/act/act_object.h"
#include "platform/act/act_program.h"
#include "platform/act/act_views.h"

namespace tw::platform::act {

class Application : public ActObject<Application> {
 public:
  // `home`: the folder the program keeps its files under (may be empty:
  // then nothing is kept and an empty opendb has no database to open).
  explicit Application(std::filesystem::path home);

  void OpenDb(const automation::Variant& value);
  bool IsDbOpen();
  std::shared_ptr<Views> views() const { return views_; }

  std::string database_path() const { return program_->database_path().string(); }

  static const automation::MemberTable<Application>& Members();
  std::string_view TypeName() const override { return "Application"; }

 private:
  // What an empty opendb opens; empty without a home.
  std::string RememberedDatabase() const;

  std::filesystem::path home_;
  std::shared_ptr<ActProgram> program_;
  std::shared_ptr<Views> views_;
  int64_t isdbopen_calls_ = 0;
};

// home/ACT/last_database: the file holding the path ACT! last opened.
std::filesystem::path LastDatabaseFile(const std::filesystem::path& home);
// home/Database/Demo.dbf: where `tagwright init --demo` puts the demo.
std::filesystem::path DefaultDatabasePath(const std::filesystem::path& home);

}  // namespace tw::platform::act
