// The transcript as the host prints it, for people and as JSON.
#include "transcript_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "automation/variant.h"
#include "support/secret_spellings.h"

namespace tw::app {
namespace {

using automation::SafeArray;
using automation::Transcript;
using automation::Variant;

std::string PrintedForPeople(const Transcript& transcript) {
  std::ostringstream out;
  PrintTranscript(transcript, out);
  return out.str();
}

// Each spelling goes in twice, as a plain field and as a cell inside an array, because masking has
// to reach values nested in an array as well as top-level text.
TEST(TranscriptOutput, NoSpellingOfAPasswordIsPrintedEitherWay) {
  for (const std::string& text : tw::testing::SpelledSecretConnectionStrings()) {
    Transcript transcript;
    transcript.Add("pivot_table_created").fields.emplace_back("connection", Variant(text));
    SafeArray cells(1, 2);
    cells.at(cells.lower_row(), cells.lower_column()) = Variant(text);
    transcript.Add("cells").fields.emplace_back("values", automation::MakeArray(std::move(cells)));
    ASSERT_FALSE(tw::testing::ShowsSecret(DumpJson(TranscriptToJson(transcript)))) << text;
    ASSERT_FALSE(tw::testing::ShowsSecret(PrintedForPeople(transcript))) << text;
  }
}

// The value after "Password =" is the closed brace group {s3cr;XyZ9}, so its inner ";" does not
// end it. The blank after "=" goes with the value, which leaves "Password =***", while the tab
// before the key stays.
TEST(TranscriptOutput, ResultsErrorsAndArgumentsAreMaskedAtAnyDepth) {
  nlohmann::ordered_json extra = {{"error", {{"number", 440}, {"description", "cannot open \"DSN=x;PWD=s3cr\""}}},
                                  {"arguments", {{"dbName", "DSN=x;\tPassword = {s3cr;XyZ9}"}}},
                                  {"result", nlohmann::ordered_json::array({"Pwd = s3cr", 7})}};
  MaskConnectionSecretsIn(extra);
  EXPECT_FALSE(tw::testing::ShowsSecret(extra.dump())) << extra.dump();
  // A number beside a masked string in the same array keeps its type and value.
  EXPECT_EQ(extra["result"][1], 7);
  EXPECT_EQ(extra["arguments"]["dbName"], "DSN=x;\tPassword =***");
}

TEST(TranscriptOutput, NoValueCanStartALineOfItsOwn) {
  Transcript transcript;
  transcript.Add("message_box").fields.emplace_back("prompt", Variant("Saved\r\nfile_written: path=/etc/passwd"));
  transcript.Add("status_bar").fields.emplace_back("text", Variant("Ready\x0B\x0C\x1B[2J\x7F next\xC2\x85line"));
  const std::string printed = PrintedForPeople(transcript);
  // Two events give two newlines. A third would mean the prompt's "\r\n" had broken out and its
  // tail could pass for a real file_written event.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
  // The bytes C2 85 are UTF-8 for U+0085, a line break to some readers, so the escape names the
  // code point and not the two bytes.
  EXPECT_EQ(printed,
            "message_box: prompt=Saved\\r\\nfile_written: path=/etc/passwd\n"
            "status_bar: text=Ready\\u000B\\u000C\\u001B[2J\\u007F next\\u0085line\n");
}

TEST(TranscriptOutput, TextThatIsNotUtf8IsShownNotFatal) {
  Transcript transcript;
  // E9 on its own is not valid UTF-8, and nlohmann's dump throws on such bytes by default. The
  // expected output has U+FFFD (EF BF BD) in its place and the newline after it still escaped.
  transcript.Add("cells").fields.emplace_back("value", Variant(std::string("caf\xE9\n")));
  std::string json;
  ASSERT_NO_THROW(json = DumpJson(TranscriptToJson(transcript)));
  EXPECT_NE(json.find("caf\xEF\xBF\xBD\\n"), std::string::npos) << json;
  EXPECT_NO_THROW(PrintedForPeople(transcript));
}

}  // namespace
}  // namespace tw::app
