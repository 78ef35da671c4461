/*
 * Tests how a program id or class id becomes a new object. The tests register small factories,
 * create objects by id, and check the type, the identity or the error that comes out. The registry
 * is a single shared instance, so each test removes what it registered, and the fallback it set,
 * before it ends; otherwise later tests would find them.
 */
#include <gtest/gtest.h>

#include <thread>

#include "automation/error.h"
#include "automation/member_table.h"
#include "automation/registry.h"

namespace tw::automation {
namespace {

// The least a class needs here to be created and recognised: a type name and an empty member
// table. The table is built once, on the first call.
class Widget : public Automatable<Widget> {
 public:
  std::string_view TypeName() const override { return "Widget"; }
  static const MemberTable<Widget>& Members() {
    static const MemberTable<Widget> table;
    return table;
  }
};

TEST(ClassRegistry, CreatesByProgIdOrClassIdWithoutRegardToCase) {
  ClassRegistry& registry = ClassRegistry::Instance();
  registry.Register({"Test.Widget", "{00000000-0000-0000-0000-00000000000A}", "",
                     [] { return std::make_shared<Widget>(); }});
  // Both ids are looked up in a different case from the one they were registered in.
  EXPECT_EQ(CreateObject("test.widget")->TypeName(), "Widget");
  EXPECT_EQ(registry.Create("{00000000-0000-0000-0000-00000000000a}")->TypeName(), "Widget");
  EXPECT_NE(CreateObject("Test.Widget"), CreateObject("Test.Widget"));  // a new object each time
  registry.Unregister("Test.Widget");
}

TEST(ClassRegistry, UnknownProgIdRaises429NamingIt) {
  try {
    CreateObject("No.Such.Class");
    FAIL();
  } catch (const AutomationError& error) {
    EXPECT_EQ(error.number(), vberr::kCannotCreateObject);
    EXPECT_NE(error.description().find("No.Such.Class"), std::string::npos);
  }
}

// The error a factory raises must arrive with its own number and text, not turned into
// kCannotCreateObject. The lambda states its return type because its body has no return statement
// to deduce it from.
TEST(ClassRegistry, FactoryErrorPassesThrough) {
  ClassRegistry::Instance().Register(
      {"Test.Failing", "", "", []() -> ObjectRef { Raise(vberr::kFileNotFound, "Test", "list missing"); }});
  try {
    CreateObject("Test.Failing");
    FAIL();
  } catch (const AutomationError& error) {
    EXPECT_EQ(error.number(), vberr::kFileNotFound);
    EXPECT_EQ(error.description(), "list missing");
  }
  ClassRegistry::Instance().Unregister("Test.Failing");
}

// The operating system's own classes are reached through the fallback, and
// only for what the registry does not hold.
TEST(ClassRegistry, FallbackCreatesOnlyClassesTheRegistryDoesNotHold) {
  ClassRegistry& registry = ClassRegistry::Instance();
  registry.Register({"Test.Widget", "", "", [] { return std::make_shared<Widget>(); }});
  std::vector<std::string> asked;
  auto outside = std::make_shared<Widget>();
  // Keeps a list of the keys it is asked for, so the test can show that "Test.Widget", which is
  // registered, never got this far.
  registry.SetFallback([&](std::string_view key) -> ObjectRef {
    asked.emplace_back(key);
    if (key == "Outside.Thing") return outside;
    Raise(vberr::kCannotCreateObject, "CreateObject", "not on this system either: " + std::string(key));
  });

  EXPECT_NE(CreateObject("Test.Widget"), outside);
  EXPECT_EQ(CreateObject("Outside.Thing"), outside);
  try {
    CreateObject("No.Such.Class");
    ADD_FAILURE() << "created a class nobody has";
  } catch (const AutomationError& error) {
    EXPECT_EQ(error.number(), vberr::kCannotCreateObject);
    EXPECT_NE(error.description().find("not on this system either: No.Such.Class"), std::string::npos);
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"Outside.Thing", "No.Such.Class"}));

  // The fallback refers to local variables of this test, so it has to be removed before they go
  // out of scope. The same id that worked above must then fail.
  registry.SetFallback(nullptr);
  registry.Unregister("Test.Widget");
  EXPECT_THROW(CreateObject("Outside.Thing"), AutomationError);
}

TEST(ClassRegistry, RegistrationIsSafeFromSeveralThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) {
        // Each thread uses its own id, so the threads meet inside the registry and not over one
        // entry. An id just registered must be found at once, also when it replaces the thread's
        // earlier entry.
        std::string id = "Test.Thread" + std::to_string(t);
        ClassRegistry::Instance().Register({id, "", "", [] { return std::make_shared<Widget>(); }});
        EXPECT_TRUE(CreateObject(id));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) ClassRegistry::Instance().Unregister("Test.Thread" + std::to_string(t));
}

}  // namespace
}  // namespace tw::automation
