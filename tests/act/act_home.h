// A home of the test's own in which the component meets the stand-ins: every
// stand-in registered for that home, the component's folder set to it, and a
// fresh thread per scenario, since the component's values (gDbName, the
// ACT! user, the ACT! program object) live once per thread.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "automation/apartment.h"
#include "automation/error.h"
#include "automation/form_input.h"
#include "automation/registry.h"
#include "automation/scripted_ui.h"
#include "outside/act.h"
#include "platform/act/demo_database.h"
#include "platform/stand_ins.h"
#include "support/scratch_folder.h"
#include "system/component_folder.h"

namespace tw::act_testing {

// The published demo users (SCHEMA.md); their hashes are cheap on purpose.
inline constexpr const char* kChris = "Chris Morgan";
inline constexpr const char* kChrisPassword = "Morgan-Demo-1";
inline constexpr const char* kDana = "Dana Whitfield";
inline constexpr const char* kDanaPassword = "Whitfield-Demo-2";

class ActHome : public ::testing::Test {
 protected:
  ActHome() {
    platform::RegisterStandIns(platform::StandInSettings{home(), false});
    system::SetComponentFolder(home());
  }
  ~ActHome() override { system::SetComponentFolder({}); }

  const std::filesystem::path& home() const { return folder_.path(); }
  std::filesystem::path lists() const { return home() / "Lists"; }

  std::filesystem::path MakeDemo(platform::act::DemoUsers users, const std::string& name) const {
    const std::filesystem::path path = home() / name;
    platform::act::CreateDemoDatabase(path, users);
    return path;
  }

  // Runs `body` on a new thread with its own globals, transcript and
  // scripted user interface. An error escaping the body fails the test.
  static void OnFreshThread(const std::function<void(automation::ScriptedUserInterface&)>& body) {
    std::thread([&] {
      auto ui = std::make_shared<automation::ScriptedUserInterface>();
      automation::Apartment::Current().SetUserInterface(ui);
      try {
        body(*ui);
      } catch (const automation::AutomationError& error) {
        ADD_FAILURE() << "error " << error.number() << " from " << error.source() << ": " << error.description();
      }
    }).join();
  }

  // Counts the objects made under `prog_id` from now on.
  static std::shared_ptr<std::atomic<int>> CountCreations(const char* prog_id) {
    auto count = std::make_shared<std::atomic<int>>(0);
    std::optional<automation::ClassInfo> info = automation::ClassRegistry::Instance().Find(prog_id);
    EXPECT_TRUE(info.has_value()) << prog_id;
    if (!info) return count;
    info->factory = [inner = info->factory, count] {
      ++*count;
      return inner();
    };
    automation::ClassRegistry::Instance().Register(std::move(*info));
    return count;
  }

 private:
  testing::ScratchFolder folder_;
};

// The calling thread's transcript events of one kind.
inline std::vector<const automation::TranscriptEvent*> Events(std::string_view kind) {
  return automation::Apartment::Current().transcript().OfKind(kind);
}

// A field of an event as text ("" when the event lacks it).
inline std::string FieldText(const automation::TranscriptEvent* event, std::string_view name) {
  const automation::Variant* value = event->Find(name);
  return value ? value->ToString() : std::string();
}

// A database object opened on `path`, as a procedure hands it to Login.
inline automation::Variant OpenedDatabase(const std::filesystem::path& path) {
  outside::ActDatabase database = outside::ActDatabase::Create();
  automation::Variant name(path.string());
  database.Open(name);
  return automation::Variant(database.object());
}

// The connection dialog's input of a person who names the database, the
// user and the password and presses OK.
inline std::vector<automation::FormStep> LogOnAs(const std::filesystem::path& database, std::string user,
                                                 std::string password) {
  using automation::FormAction;
  return {{FormAction::kType, "txtDatabase", -1, database.string()},
          {FormAction::kType, "txtUID", -1, std::move(user)},
          {FormAction::kType, "txtPWD", -1, std::move(password)},
          {FormAction::kClick, "cmdOK", -1, ""}};
}

}  // namespace tw::act_testing
