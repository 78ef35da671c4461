// Errors that reach a person as a bare Visual Basic number and text come
// with a sentence saying what to do.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "automation/error.h"
#include "command_runner.h"
#include "error_advice.h"

namespace tw::testing {
namespace {

// Checks the advice at two levels. AdviceFor is first called directly with a number and a text,
// where an empty result means no advice. The fixture then runs the whole program on a new demo
// home and looks for the same kind of sentence in what a person or a script would read.
TEST(ErrorAdvice, OnlyABareStandardTextGetsAdvice) {
  namespace vberr = automation::vberr;
  EXPECT_NE(app::AdviceFor(vberr::kObjectNotSet, "Object variable or With block variable not set"), "");
  // Details after a colon do not stop a standard text from getting advice.
  EXPECT_NE(app::AdviceFor(vberr::kArgumentNotOptional, "Argument not optional: strSql of X.InsertPivotTable"), "");
  // The error's own words already say what is wrong and what to do.
  EXPECT_EQ(app::AdviceFor(vberr::kAutomationError, "The ACT! database F is damaged; restore it from a backup copy"),
            "");
  // Same number as in the first check, so the wording decides here.
  EXPECT_EQ(app::AdviceFor(vberr::kObjectNotSet, "Object variable not set: cannot use .Orientation on Nothing"), "");
  // And here the number decides: a standard text under 12345 gets nothing.
  EXPECT_EQ(app::AdviceFor(12345, "Application-defined or object-defined error"), "");
}

class ErrorMessages : public TagwrightRunner {
 protected:
  void SetUp() override { ASSERT_EQ(Run("init --demo --home " + Home()).exit_code, 0); }
};

TEST_F(ErrorMessages, ABareErrorNumberComesWithWhatToDo) {
  const struct {
    const char* what;
    const char* arguments;
    int status;
    const char* advice;
  } cases[] = {
      {"a method without its application", "call GetContactdata", 1, "with --app excel, word or outlook"},
      {"a missing parameter", "call InsertPivotTable --app excel", 1, "Give the parameter with --arg NAME=VALUE"},
      {"a message after a refused pivot step",
       "call InsertPivotTable --app excel --arg strSql=nonsense --arg text=x --arg strPagefield=a "
       "--arg strRowfield1=b --arg strRowfield2=c --arg strColfield=d --arg strDatafield=e",
       3, "pivot_step_refused events say which step and why"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandResult result = Run("--json --home " + Home() + " " + c.arguments);
    EXPECT_EQ(result.exit_code, c.status) << result.err;
    EXPECT_NE(result.err.find(c.advice), std::string::npos) << result.err;
    // The false argument makes parse return a discarded value instead of throwing, so bad output
    // is reported together with its text.
    const nlohmann::json document = nlohmann::json::parse(result.out, nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << result.out;
    // A run with status 3 did end, so its advice is looked for on stderr alone; status 1 must
    // carry it in the JSON error too.
    if (c.status == 1) {
      EXPECT_NE(document["error"]["message"].get<std::string>().find(c.advice), std::string::npos) << result.out;
    }
  }
}

}  // namespace
}  // namespace tw::testing
