// A home of its own per test with the ACT! stand-in registered, demo
// databases made on request, and late-bound shorthands for the calls the
// component makes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/apartment.h"
#include "automation/dispatch.h"
#include "automation/registry.h"
#include "platform/act/act_stand_in.h"
#include "platform/act/demo_database.h"
#include "support/scratch_folder.h"

namespace tw::platform::act {

class ActFixture : public ::testing::Test {
 protected:
  ActFixture() {
    automation::Apartment::Current().transcript().Clear();
    Register(StandInSettings{home(), false});
  }
  ~ActFixture() override { automation::Apartment::Current().transcript().Clear(); }

  std::filesystem::path home() const { return folder_.path() / "home"; }

  // A fresh demo database file in the test's folder.
  std::filesystem::path MakeDemo(DemoUsers users = DemoUsers::kSingleUser, const std::string& name = "Demo.dbf") {
    const std::filesystem::path path = folder_.path() / name;
    CreateDemoDatabase(path, users);
    return path;
  }

  static automation::ObjectRef OpenDatabase(const std::filesystem::path& path) {
    automation::ObjectRef database = automation::CreateObject(kDatabaseProgId);
    automation::Variant name(path.string());
    automation::Arguments arguments;
    arguments.Ref(name);
    automation::Call(database, "Open", arguments);
    return database;
  }

  static automation::ObjectRef SetOf(const automation::ObjectRef& database, std::string_view member) {
    return automation::CallObject(database, member);
  }

  // Field `field` of every current record, walked as the component walks.
  static std::vector<automation::Variant> Walk(const automation::ObjectRef& set, int16_t field) {
    std::vector<automation::Variant> values;
    automation::Call(set, "MoveFirst");
    while (!automation::Call(set, "IsEOF").ToBoolean()) {
      values.push_back(automation::Call(set, "Data", {automation::Variant(field)}));
      automation::Call(set, "MoveNext");
    }
    return values;
  }

  static std::vector<std::string> WalkText(const automation::ObjectRef& set, int16_t field) {
    std::vector<std::string> texts;
    for (const automation::Variant& value : Walk(set, field)) texts.push_back(value.ToString());
    return texts;
  }

  static const automation::Transcript& transcript() { return automation::Apartment::Current().transcript(); }

  testing::ScratchFolder folder_;
};

// A field number as the stand-in's Data and Lookup take it.
inline automation::Variant Field(int16_t number) { return automation::Variant(number); }

}  // namespace tw::platform::act
