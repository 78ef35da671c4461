// tagwright call on the members that are no part of the action class's
// default interface: the identity members of both smart tag interfaces,
// called by name with their arguments, and the listing of every member.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "command_runner.h"

namespace tw::testing {
namespace {

using nlohmann::json;

// Every test here starts from its own demo home. Calls that should succeed with one value go
// through Result; tests of errors, listings and echoed arguments use Run directly.
class CallMembers : public TagwrightRunner {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no call runs against a home
  // that was not made.
  void SetUp() override { ASSERT_EQ(Run("init --demo --home " + Home()).exit_code, 0); }

  // Returns the "result" member of the command's JSON output, or null when the output is not an
  // object or has no such member.
  json Result(const std::string& arguments) {
    const CommandResult result = Run("call " + arguments + " --json --home " + Home());
    EXPECT_EQ(result.exit_code, 0) << arguments << ": " << result.err;
    // With exceptions turned off, bad output parses to a discarded value, which is no object. The
    // caller then gets null and its own check fails with the arguments shown, and the remaining
    // rows still run.
    const json parsed = json::parse(result.out, nullptr, false);
    return parsed.is_object() ? parsed.value("result", json()) : json();
  }
};

TEST_F(CallMembers, EveryIdentityMemberAnswersAsOfficeAsksIt) {
  // The expected value is JSON so that types count too: 1 does not equal "1". A null stands for
  // any text that is not empty. SmartTagCount is 1, so SmartTagName 2 is one past the end and
  // gives "" instead of an error. The lower-case row shows that member and parameter names ignore
  // case, and that LocaleID may be left out.
  const struct {
    const char* arguments;
    json result;
  } cases[] = {
      {"ProgId", "Orvello.SmartTagActionMeridel"},
      {"Name 1033", "Dunmere site actions"},
      {"Desc --arg LocaleID=1033", "Provides actions for certain Korvane names"},
      {"SmartTagCount", 1},
      {"SmartTagName 1", "my-company-com#brisklet"},
      {"SmartTagName 2", ""},
      {"SmartTagCaption 1 1033", "Korvane For Tessera"},
      {"VerbCount my-company-com#brisklet", 1},
      {"VerbCount other#type", 0},
      {"VerbID my-company-com#brisklet 4", 4},
      {"VerbCaptionFromID 4 Excel.Application.10 1033", "Insert Product/Service Details"},
      {"verbcaptionfromid --arg verbid=9 --arg applicationname=Word.Application.10", "Lookup ACT!"},
      {"VerbNameFromID 1", "ACT!ONE"},
      {"--recognizer ProgId", "Orvello.SmartTagRecognizerMeridel"},
      {"--recognizer Name 1033", "Tessera(Korvane)"},
      {"--recognizer Desc 1033", nullptr},
      {"--recognizer SmartTagCount", 1},
      {"--recognizer SmartTagName 1", "my-company-com#brisklet"},
      {"--recognizer SmartTagDownloadURL 1", ""},
  };
  for (const auto& c : cases) {
    const json result = Result(c.arguments);
    if (c.result.is_null()) {
      // A null result fails here as well, because it is not a string; a failed call cannot pass as
      // the null row.
      EXPECT_TRUE(result.is_string() && !result.get<std::string>().empty()) << c.arguments << ": " << result;
    } else {
      EXPECT_EQ(result, c.result) << c.arguments;
    }
  }
}

TEST_F(CallMembers, WrongArgumentsSayWhatTheMemberTakes) {
  // The rows cover too few values, too many, an unknown name, and one parameter given both by
  // place and by name. SmartTagCaption answers on the action side in the test above but is refused
  // with --recognizer, so the two interfaces are looked up apart.
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"VerbID my-company-com#brisklet", "Argument not optional: VerbIndex"},
      {"VerbNameFromID 1 2", "takes 1 parameter (VerbID), not 2"},
      {"Name --arg Locale=1033", "has no parameter \"Locale\"; its parameters are LocaleID"},
      {"Name 1033 --arg LocaleID=1033", "LocaleID of Name is given twice"},
      {"--recognizer SmartTagCaption 1", "ISmartTagRecognizer has no member \"SmartTagCaption\""},
      {"--recognizer GetSalesdata", "ISmartTagRecognizer has no member"},
      {"ProgId --app excel", "are for the action class's methods, not ProgId"},
      {"InvokeVerb 1", "has no method \"InvokeVerb\"; tagwright --home "},
  };
  for (const auto& c : cases) {
    const CommandResult result = Run("call " + std::string(c.arguments) + " --home " + Home());
    // Status 1, not the 2 of a usage error: the command line itself parses, and the fault shows
    // only when the values are matched to the member.
    EXPECT_EQ(result.exit_code, 1) << c.arguments;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << ": " << result.err;
  }
}

TEST_F(CallMembers, PositionalValuesFillTheDefaultInterfacesParametersInOrder) {
  // GetCurrentActdata takes none; GetWebdata's third is oex.
  const CommandResult none = Run("call GetCurrentActdata 1 --home " + Home());
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_NE(none.err.find("GetCurrentActdata takes 0 parameters, not 1"), std::string::npos) << none.err;
  // The two positional values fill VerbID and ApplicationName and stop before oex, while text is
  // given by name, so both ways can be mixed in one call.
  const CommandResult given = Run("call GetWebdata 7 Word.Application.10 --arg text=Acme --json --home " + Home());
  const json arguments = json::parse(given.out, nullptr, false).value("arguments", json::object());
  // The 7 must come back as a number; the string "7" would not compare equal.
  EXPECT_EQ(arguments.value("VerbID", json()), 7) << given.out << given.err;
  EXPECT_EQ(arguments.value("ApplicationName", json()), "Word.Application.10");
}

TEST_F(CallMembers, ListShowsEveryPublicMethodWithItsParameters) {
  const CommandResult listed = Run("call --list --json --home " + Home());
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  const json members = json::parse(listed.out)["members"];
  std::vector<std::string> methods, identity;
  // The split keeps the listed order, which the checks of the first and last method and of the
  // whole identity list depend on.
  for (const json& member : members) {
    (member["interface"] == "SmartTagActionMeridel" ? methods : identity).push_back(member["name"]);
  }
  EXPECT_EQ(methods.size(), 19u);
  EXPECT_EQ(methods.front(), "InsertPivotTable");
  EXPECT_EQ(methods.back(), "AddOutLookExceldata");
  EXPECT_EQ(identity, (std::vector<std::string>{"ProgId", "Name", "Desc", "SmartTagCount", "SmartTagName",
                                                "SmartTagCaption", "VerbCount", "VerbID", "VerbCaptionFromID",
                                                "VerbNameFromID"}));
  EXPECT_EQ(members[0]["parameters"].size(), 12u);
  // Index 6 is the seventh of the twelve parameters, so this pins the order as well as the count.
  EXPECT_EQ(members[0]["parameters"][6], "strSql");

  const CommandResult text = Run("call --list --home " + Home());
  // The two leading spaces and the line end make this match a whole entry; one more parameter or a
  // longer method name would break it.
  EXPECT_NE(text.out.find("  Login(objDatabase)\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("  AddSalesdata(VerbID, ApplicationName, oex, Properties, text, XML, dbName)\n"),
            std::string::npos);
  EXPECT_NE(text.out.find("  VerbCaptionFromID(VerbID, ApplicationName, LocaleID)\n"), std::string::npos);

  const CommandResult recognizer = Run("call --recognizer --list --home " + Home());
  EXPECT_NE(recognizer.out.find("  SmartTagDownloadURL(SmartTagID)\n"), std::string::npos) << recognizer.out;
  // GetSalesdata belongs to the action class, so its absence shows that --recognizer replaces the
  // list and does not add to it.
  EXPECT_EQ(recognizer.out.find("GetSalesdata"), std::string::npos);
}

}  // namespace
}  // namespace tw::testing
