// The action provider as Office runs it: on a thread of its own, with the
// stand-ins registered for a home of the test's own and a scripted user
// interface. The component's values (gDbName, Excel's global object, the
// forms), the transcript and the running Excel are per thread, so every test
// body runs on a fresh thread and starts from none of them.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "actions/smart_tag_action.h"
#include "automation/apartment.h"
#include "automation/clock.h"
#include "automation/dispatch.h"
#include "automation/scripted_ui.h"
#include "automation/vb_dates.h"
#include "platform/stand_ins.h"
#include "support/scratch_folder.h"
#include "system/component_folder.h"

namespace tw::testing {

// Runs `body` on a new thread and waits for it. An exception that escapes
// the body is rethrown on the caller's thread, so the test reports it.
template <typename Body>
void RunOnFreshThread(Body&& body) {
  std::exception_ptr failure;
  std::thread([&] {
    try {
      body();
    } catch (...) {
      failure = std::current_exception();
    }
  }).join();
  if (failure) std::rethrow_exception(failure);
}

class ComponentThreadTest : public ::testing::Test {
 protected:
  // A home as "tagwright init" leaves it, without the list files.
  ComponentThreadTest() : home(scratch.path() / "home") { std::filesystem::create_directories(home / "Lists"); }
  // The component folder is the process's; later tests must not write here.
  ~ComponentThreadTest() override { system::SetComponentFolder({}); }

  // Runs `body` on a fresh thread set up as a host sets up its own: stand-ins
  // for `home`, the component installed there, `ui` as the user interface
  // and a fixed clock (journal entries are named by the time).
  template <typename Body>
  void InApartment(Body&& body) {
    RunOnFreshThread([&] {
      platform::RegisterStandIns(platform::StandInSettings{home, false});
      system::SetComponentFolder(home);
      ui = std::make_shared<automation::ScriptedUserInterface>();
      automation::Apartment::Current().SetUserInterface(ui);
      automation::ScopedClockOverride clock(automation::MakeDate(2024, 3, 5, 14, 30, 0));
      body();
      ui.reset();
    });
  }

  // A new action object, as Office makes it for the thread.
  std::shared_ptr<actions::SmartTagActionMeridel> NewAction() const {
    return std::make_shared<actions::SmartTagActionMeridel>(home);
  }

  static automation::Transcript& transcript() { return automation::Apartment::Current().transcript(); }

  // The kinds of the thread's transcript events, in order.
  static std::vector<std::string> EventKinds() {
    std::vector<std::string> kinds;
    for (const automation::TranscriptEvent& event : transcript().events()) kinds.push_back(event.kind);
    return kinds;
  }

  // The prompts of the message boxes shown on the thread, in order.
  static std::vector<std::string> MessagePrompts() {
    std::vector<std::string> prompts;
    for (const automation::TranscriptEvent* event : transcript().OfKind("message_box")) {
      prompts.push_back(event->Find("prompt")->ToString());
    }
    return prompts;
  }

  ScratchFolder scratch;
  std::filesystem::path home;
  // The user interface of the thread InApartment runs; set only meanwhile.
  std::shared_ptr<automation::ScriptedUserInterface> ui;
};

}  // namespace tw::testing
