// The --answers file: what it queues, and the errors for everything it
// does not allow.
#include "answer_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "automation/apartment.h"
#include "automation/form.h"
#include "support/scratch_folder.h"

namespace tw::app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// ErrorOf goes through Write and LoadAnswerFile, so a test that wants a message needs only the
// JSON text. GoogleTest builds a new fixture for each test, so tests share no scratch_ object;
// within one test each Write replaces the same answers.json.
class AnswerFileTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& text) {
    const auto path = scratch_.path() / "answers.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The error loading `text` gives; "" when it loads.
  std::string ErrorOf(const std::string& text) {
    // A new interface for each call, so answers queued by one text cannot carry over to the next.
    automation::ScriptedUserInterface ui;
    try {
      LoadAnswerFile(Write(text), ui);
    } catch (const std::runtime_error& error) {
      // Another type of exception is not caught here and fails the test, which holds
      // LoadAnswerFile to std::runtime_error.
      return error.what();
    }
    return "";
  }

  tw::testing::ScratchFolder scratch_;
};

TEST_F(AnswerFileTest, AWellFormedFileQueuesEveryAnswer) {
  automation::ScriptedUserInterface ui;
  // The delimiter j is needed: the text holds lblStep3(2) followed by a quote, and that pair would
  // end a plain raw string.
  LoadAnswerFile(Write(R"j({"message_boxes": ["retry"], "files": [""],
      "forms": [{"form": "frmODBCLogon", "steps": [["type", "txtPWD", 1234], ["click", "lblStep3(2)"],
                                                  ["escape"]]}]})j"),
                 ui);
  // Input left over shows that loading only queues the answers; the two calls below then take the
  // message box and file entries.
  EXPECT_FALSE(ui.AllInputUsed());
  EXPECT_EQ(ui.MessageBox("Busy", automation::msgbox::kRetryCancel, ""), automation::MsgBoxResult::kRetry);
  EXPECT_EQ(ui.ChooseOpenFile({}), "");
}

// Every fault names the file, the entry and what is allowed there, and never
// the values of a step: "s3cr" stands for a password in each.
TEST_F(AnswerFileTest, FaultsNameTheEntryAndWhatIsAllowedButNoStepValue) {
  struct Fault {
    const char* text;
    // Each of these must occur somewhere in the message; their order is not checked.
    std::vector<std::string> says;
  };
  const Fault faults[] = {
      {R"j({"form": [], "steps": ["s3cr"]})j", {"member \"form\"", "\"message_boxes\", \"files\", \"forms\""}},
      {R"j({"forms": [{"form": "frmODBCLogn", "steps": [["type", "txtPWD", "s3cr"]]}]})j",
       {"forms[0]", "frmODBCLogn", "\"frmODBCLogon\", \"Form1\", \"Dialog\""}},
      {R"j({"forms": [{"form": "Dialog", "step": [["type", "txtPWD", "s3cr"]]}]})j",
       {"forms[0]", "\"step\"", "\"form\", \"steps\""}},
      {R"j({"forms": [{"form": "frmODBCLogon"}]})j", {"forms[0]", "no \"steps\""}},
      {R"j({"forms": [{"steps": []}]})j", {"forms[0]", "must name its form"}},
      {R"j({"forms": {"form": "Dialog"}})j", {"forms must be a list"}},
      {R"j({"forms": [{"form": "frmODBCLogon", "steps": [["type", "txtPWD(x)", "s3cr"]]}]})j",
       {"forms[0].steps[0]", "whole number", "lblStep3(2)"}},
      {R"j({"forms": [{"form": "frmODBCLogon", "steps": [["type", "txtPWD(99999999999)", "s3cr"]]}]})j",
       {"forms[0].steps[0]", "whole number"}},
      {R"j({"forms": [{"form": "frmODBCLogon", "steps": [["click", "cmdOK"], ["tpye", "txtPWD", "s3cr"]]}]})j",
       {"forms[0].steps[1]", "type, pick, check"}},
      {R"j({"forms": [{"form": "frmODBCLogon", "steps": [["type", "txtPWD", "s3cr", "more"]]}]})j",
       {"forms[0].steps[0]", "[action, control, value]"}},
      {R"j({"forms": [{"form": "frmODBCLogon", "steps": [["type", "txtPWD", {"s3cr": 1}]]}]})j",
       {"forms[0].steps[0]", "value as text"}},
      {R"j({"forms": [{"form": "frmODBCLogon", "steps": [["type", "txtPWD"]]}]})j",
       {"forms[0].steps[0]", "value after the control"}},
      {R"j({"forms": [{"form": "frmODBCLogon", "steps": [["click", "cmdOK", "s3cr"]]}]})j",
       {"forms[0].steps[0]", "[\"click\", control]"}},
      {R"j({"forms": [{"form": "frmODBCLogon", "steps": [["type", 7, "s3cr"]]}]})j",
       {"forms[0].steps[0]", "must name a control"}},
      {R"j({"forms": [{"form": "frmODBCLogon", "steps": ["s3cr"]}]})j", {"forms[0].steps[0]", "[action, control, value]"}},
      {R"j({"message_boxes": ["Retyr"]})j", {"message_boxes[0]", "OK, Cancel"}},
      {R"j({"files": [7]})j", {"files[0]", "file name in quotes"}},
      {R"j([1, 2])j", {"must be a JSON object"}},
      {"{\"forms\": [{\"form\": \"frmODBCLogon\", \"steps\": [[\"type\", \"txtPWD\", 1e999]]}]}",
       {"not valid JSON at line 1", "too large"}},
      {"{\"forms\": [{\"form\": \"frmODBCLogon\",\n  \"steps\": [[\"type\", \"txtPWD\", \"s3cr\x01\"]]}]}",
       {"not valid JSON at line 2", "quotes, commas and brackets"}},
      {"{\"forms\": [{\"form\": \"frmODBCLogon\", \"steps\": [[\"type\", \"txtPWD\", s3cr]]}]}",
       {"not valid JSON at line 1"}},
      {"", {"not valid JSON"}},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.text);
    const std::string error = ErrorOf(fault.text);
    // This also catches a text that loads by mistake, since the "" from ErrorOf does not contain
    // the path.
    EXPECT_THAT(error, HasSubstr((scratch_.path() / "answers.json").string()));
    for (const std::string& part : fault.says) EXPECT_THAT(error, HasSubstr(part));
    EXPECT_THAT(error, Not(HasSubstr("s3cr")));
    // The JSON library starts its own messages with this mark, so finding it would mean that raw
    // library text reached the user.
    EXPECT_THAT(error, Not(HasSubstr("json.exception")));
  }
}

TEST_F(AnswerFileTest, AMissingFileSaysToCheckThePath) {
  automation::ScriptedUserInterface ui;
  try {
    LoadAnswerFile(scratch_.path() / "none.json", ui);
    // Without this line a load that returns normally would pass the test, as the only expectation
    // is in the handler.
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr("none.json cannot be read"));
  }
}

}  // namespace
}  // namespace tw::app
