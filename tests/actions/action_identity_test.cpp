// What Office asks the action provider before any verb runs: its identity,
// the verbs of the tag type, their captions and names, and whether the
// object can be made at all.
#include <gtest/gtest.h>

#include <climits>

#include "actions/component_thread.h"
#include "component_globals.h"
#include "recognition/list_files.h"

namespace tw::testing {
namespace {

// Type names are compared character by character, so this spelling, all in lower case, is the one
// that has verbs.
constexpr const char* kTagType = "my-company-com#brisklet";

class ActionIdentityTest : public ComponentThreadTest {};

TEST_F(ActionIdentityTest, AnswersOfficesIdentityQuestions) {
  InApartment([&] {
    // Any non-empty name will do. It keeps the constructor from reading the database list, which
    // the fixture does not create and whose absence makes construction fail. The tests below that
    // set "preset" rely on the same thing.
    Globals().gDbName = "preset";
    auto action = NewAction();
    EXPECT_EQ(action->ProgId(), "Orvello.SmartTagActionMeridel");
    EXPECT_EQ(action->Name(1033), "Dunmere site actions");
    EXPECT_EQ(action->Desc(1031), "Provides actions for certain Korvane names");
    EXPECT_EQ(action->SmartTagCount(), 1);
    EXPECT_EQ(action->SmartTagName(1), kTagType);
    // Indexes start at 1 and there is one tag type, so 0, 2 and -1 lie outside. They are answered
    // with an empty name, not an error.
    for (int32_t other : {0, 2, -1}) EXPECT_EQ(action->SmartTagName(other), "") << other;
  });
}

TEST_F(ActionIdentityTest, VerbCountComparesTheTypeNameExactly) {
  // The near misses differ from the real name by case, a trailing space or a missing ending, so
  // folding case, trimming or matching a prefix would each fail a row.
  const struct {
    const char* type_name;
    int32_t count;
  } cases[] = {
      {kTagType, 1},
      {"My-Company-Com#Brisklet", 0},
      {"MY-COMPANY-COM#BRISKLET", 0},
      {"my-company-com#brisklet ", 0},
      {"my-company-com#brisk", 0},
      {"", 0},
      {"urn:schemas-microsoft-com:office:smarttags#stockticker", 0},
  };
  InApartment([&] {
    Globals().gDbName = "preset";
    auto action = NewAction();
    for (const auto& c : cases) EXPECT_EQ(action->VerbCount(c.type_name), c.count) << "\"" << c.type_name << "\"";
  });
}

TEST_F(ActionIdentityTest, VerbIdHandsTheIndexBackWhateverTheTypeName) {
  InApartment([&] {
    Globals().gDbName = "preset";
    auto action = NewAction();
    for (const char* type_name : {kTagType, "other#type", ""}) {
      // The index is not checked against the verb table: 0, -3 and INT_MAX come back unchanged. An
      // index of 9 therefore becomes ID 9, which the caption lookup turns into "Lookup ACT!".
      for (int32_t index : {1, 5, 9, 0, -3, INT_MAX}) {
        EXPECT_EQ(action->VerbID(type_name, index), index) << type_name << " " << index;
      }
    }
  });
}

TEST_F(ActionIdentityTest, CaptionsAndNamesOfTheVerbTable) {
  // IDs 1 to 9 are filled. The rows for 0 and 10 test the edges just outside, and INT_MIN and
  // INT_MAX catch arithmetic on the ID that would overflow. Unknown IDs give empty texts.
  const struct {
    int32_t id;
    const char* caption;
    const char* name;
  } verbs[] = {
      {INT_MIN, "", ""},
      {-1, "", ""},
      {0, "", ""},
      {1, "Link to Contact", "ACT!ONE"},
      {2, "Generate Tags From ACT!", "ACT!TWO"},
      {3, "Attach to Contact", "ACT!THREE"},
      {4, "Insert Product/Service Details", "ACT!FOUR"},
      {5, "Associate Quote to Contact", "ACT!FIVE"},
      {6, "Update into Sales/Opportunities", "ACT!SIX"},
      {7, "Contact Web Site", "ACT!SEVEN"},
      {8, "Contact Details", "ACT!EIGHT"},
      {9, "Lookup ACT!", "ACT!NINE"},
      {10, "", ""},
      {INT_MAX, "", ""},
  };
  InApartment([&] {
    Globals().gDbName = "preset";
    auto action = NewAction();
    for (const auto& verb : verbs) {
      EXPECT_EQ(action->VerbCaptionFromID(verb.id, "Word.Application.10", 1033), verb.caption) << verb.id;
      EXPECT_EQ(action->VerbCaptionFromID(verb.id, "", 0), verb.caption) << "application and locale are ignored";
      EXPECT_EQ(action->VerbNameFromID(verb.id), verb.name) << verb.id;
    }
  });
}

TEST_F(ActionIdentityTest, TheMenuCaptionIsTheSameForEveryTagIdentifier) {
  InApartment([&] {
    Globals().gDbName = "preset";
    auto action = NewAction();
    // Only 1 is an index that SmartTagName answers with a name, but the caption does not depend on
    // it, nor on the locale.
    for (int32_t id : {1, 0, 2, -1, 42}) {
      for (int32_t locale : {1033, 1031, 0}) EXPECT_EQ(action->SmartTagCaption(id, locale), "Korvane For Tessera");
    }
  });
}

// Construction reads the database list only while the thread knows no
// database name.
TEST_F(ActionIdentityTest, ConstructionLoadsTheDatabaseNameWhenNoneIsKnown) {
  recognition::WriteListFile(recognition::DatabaseListReadPath(home), "DSN=Sales;UID=ann;");
  InApartment([&] {
    // The object is dropped at once, because what matters is the side effect of its constructor on
    // the thread's gDbName.
    NewAction();
    EXPECT_EQ(Globals().gDbName, "DSN=Sales;UID=ann;");
  });
}

TEST_F(ActionIdentityTest, ConstructionKeepsAKnownDatabaseNameAndReadsNoList) {
  // The list holds a different text from the known name, so reading it by mistake would show in
  // the comparison.
  recognition::WriteListFile(recognition::DatabaseListReadPath(home), "from the list");
  InApartment([&] {
    Globals().gDbName = "/data/Contacts.dbf";
    NewAction();
    EXPECT_EQ(Globals().gDbName, "/data/Contacts.dbf");
  });
}

TEST_F(ActionIdentityTest, ConstructionNeedsNoListWhenTheNameIsKnown) {
  // Makes sure that the list is really absent. Otherwise the constructor could read it unnoticed
  // and the test would prove nothing.
  ASSERT_FALSE(std::filesystem::exists(recognition::DatabaseListReadPath(home)));
  InApartment([&] {
    Globals().gDbName = "/data/Contacts.dbf";
    EXPECT_NO_THROW(NewAction());
    EXPECT_EQ(Globals().gDbName, "/data/Contacts.dbf");
  });
}

TEST_F(ActionIdentityTest, ConstructionFailsWithoutAListWhenNoNameIsKnown) {
  InApartment([&] {
    const automation::AutomationError error = ErrorRaisedBy([&] { NewAction(); });
    EXPECT_NE(error.number(), 0);
    EXPECT_NE(error.description().find("OdbcSmartTagKV.xml"), std::string::npos) << error.description();
    // A failed construction leaves the name empty, so the thread still counts as having none.
    EXPECT_EQ(Globals().gDbName, "");
  });
}

TEST_F(ActionIdentityTest, EachThreadHasItsOwnDatabaseName) {
  recognition::WriteListFile(recognition::DatabaseListReadPath(home), "DSN=Sales;");
  // The name set here belongs to a thread that has ended by the time InApartment returns. The
  // second call starts another thread, where the name must be empty again before the constructor
  // fills it from the list.
  InApartment([&] {
    Globals().gDbName = "this thread's";
    NewAction();
  });
  InApartment([&] {
    EXPECT_EQ(Globals().gDbName, "");
    NewAction();
    EXPECT_EQ(Globals().gDbName, "DSN=Sales;") << "a new thread starts without a name and reads the list";
  });
}

}  // namespace
}  // namespace tw::testing
