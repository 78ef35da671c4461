/*
 * Checks that passwords in connection strings are masked or removed, first in the string functions
 * and then in what UiRecorder writes to the transcript. A table pins the exact output for chosen
 * inputs, and a generated list of spellings then checks the general rule that no password stays
 * visible. The last test sends the same spellings through forms, message boxes, file dialogs and
 * the clipboard, and reads them back from the current apartment's transcript.
 */
#include "automation/connection_secrets.h"

#include <gtest/gtest.h>

#include "automation/apartment.h"
#include "automation/form.h"
#include "automation/ui_recording.h"
#include "support/secret_spellings.h"

namespace tw::automation {
namespace {

using tw::testing::ShowsSecret;
using tw::testing::SpelledSecretConnectionStrings;

struct Case {
  std::string input;
  std::string masked;
  std::string removed;
};

TEST(ConnectionSecrets, MaskAndRemoveEveryPasswordValueAndNothingElse) {
  // An unbraced value runs to the next ";" or to the end of the text, which is why the quoted
  // string in the error message loses its tail too. In {se;cr}}et} the doubled brace is a literal
  // one, so the value ends at the last brace and ";Database=d;" stays. A brace opened by another
  // key does not hide a PWD inside it. The key has to be a whole word: XPWD and PWDX are left
  // alone, and so is PWD without "=".
  const Case cases[] = {
      {"DSN=Sales;UID=clerk;pwd=secret;Database=x;", "DSN=Sales;UID=clerk;pwd=***;Database=x;",
       "DSN=Sales;UID=clerk;pwd=;Database=x;"},
      {"Driver=Line50 FC ;Server=Srv1;UID=clerk;PWD=;", "Driver=Line50 FC ;Server=Srv1;UID=clerk;PWD=***;",
       "Driver=Line50 FC ;Server=Srv1;UID=clerk;PWD=;"},
      {"DSN=x;Pwd = s3cr", "DSN=x;Pwd =***", "DSN=x;Pwd ="},                    // blanks around "="
      {"DSN=x;\tPWD\t=s3cr;UID=a", "DSN=x;\tPWD\t=***;UID=a", "DSN=x;\tPWD\t=;UID=a"},  // tabs
      {"DSN=x;Password=s3cr", "DSN=x;Password=***", "DSN=x;Password="},
      {"UID=a;PWD={se;cr}}et};Database=d;", "UID=a;PWD=***;Database=d;", "UID=a;PWD=;Database=d;"},
      {"PWD={s3cr;XyZ9}", "PWD=***", "PWD="},                        // closed brace holding ";"
      {"UID=a;PWD= {x;y}z;UID=b", "UID=a;PWD=***;UID=b", "UID=a;PWD=;UID=b"},  // text after the brace
      {"UID=a;PWD={unclosed;UID=b", "UID=a;PWD=***", "UID=a;PWD="},  // runs to the end
      {"Driver={x;PWD=secret;", "Driver={x;PWD=***;", "Driver={x;PWD=;"},  // another key's open brace
      {"Database={x;PWD=y};UID=a", "Database={x;PWD=***;UID=a", "Database={x;PWD=;UID=a"},
      {"UID=PWD=x;", "UID=PWD=***;", "UID=PWD=;"},  // the key wherever it stands
      {"PWD=one;UID=a;PASSWORD=two;", "PWD=***;UID=a;PASSWORD=***;", "PWD=;UID=a;PASSWORD=;"},
      {"XPWD=keep;MY_PASSWORD=k;PWDX=k;", "XPWD=keep;MY_PASSWORD=k;PWDX=k;", "XPWD=keep;MY_PASSWORD=k;PWDX=k;"},
      {"the string \"DSN=x;PWD=s3cr\" was refused", "the string \"DSN=x;PWD=***", "the string \"DSN=x;PWD="},
      {"Enter the password for DSN=x", "Enter the password for DSN=x", "Enter the password for DSN=x"},
      {"C:\\Act\\Sales.dbf", "C:\\Act\\Sales.dbf", "C:\\Act\\Sales.dbf"},
      {"PWD", "PWD", "PWD"},
      {"pwd =", "pwd =***", "pwd ="},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // Masking writes *** even for an empty value, as in "PWD=;", while removal leaves nothing
    // after the "=".
    EXPECT_EQ(MaskConnectionSecrets(c.input), c.masked) << "input: " << c.input;
    EXPECT_EQ(RemoveConnectionSecrets(c.input), c.removed) << "input: " << c.input;
  }
}

TEST(ConnectionSecrets, HoldsASecretOnlyWhenAPasswordValueIsNotEmpty) {
  EXPECT_TRUE(HoldsConnectionSecret("DSN=x;Password = s3cr"));
  EXPECT_TRUE(HoldsConnectionSecret("Driver={x;PWD=secret;"));
  EXPECT_FALSE(HoldsConnectionSecret("DSN=x;UID=a;PWD=;"));
  EXPECT_FALSE(HoldsConnectionSecret("DSN=x;UID=a;PWD="));
  EXPECT_FALSE(HoldsConnectionSecret("C:\\Act\\Sales.dbf"));
  // Removal leaves "PWD=;PWD=;pwd =": three keys with empty values, the last one cut from an
  // unclosed brace that ran to the end.
  EXPECT_FALSE(HoldsConnectionSecret(RemoveConnectionSecrets("PWD=a;PWD={b;c};pwd = {d")));
}

TEST(ConnectionSecrets, NoSpellingOfAPasswordSurvivesMaskingOrRemoval) {
  for (const std::string& text : SpelledSecretConnectionStrings()) {
    // Without this check the test could pass for nothing: a spelling in which ShowsSecret cannot
    // see the password would also look well masked.
    ASSERT_TRUE(ShowsSecret(text)) << "the generator lost the password: " << text;
    const std::string masked = MaskConnectionSecrets(text);
    const std::string removed = RemoveConnectionSecrets(text);
    ASSERT_FALSE(ShowsSecret(masked)) << text << "\nmasked: " << masked;
    ASSERT_FALSE(ShowsSecret(removed)) << text << "\nremoved: " << removed;
    ASSERT_TRUE(HoldsConnectionSecret(text)) << text;
    ASSERT_FALSE(HoldsConnectionSecret(removed)) << removed;
    // Masked text may be masked again on its way out, so *** has to be read as a value and
    // replaced by itself.
    ASSERT_EQ(MaskConnectionSecrets(masked), masked) << "masking twice changes " << text;
  }
}

// The connection dialog's text boxes as a person fills them: a connection
// string typed into the database box, not a masked box.
class ConnectionForm : public Form {
 public:
  ConnectionForm() : Form("frmODBCLogon", "Connection Details ACT!", 4620, 3564) {
    for (const char* name : {"txtDatabase", "cboDSNList"}) {
      Control box;
      box.name = name;
      box.kind = std::string_view(name) == "txtDatabase" ? ControlKind::kTextBox : ControlKind::kComboBox;
      Add(box);
    }
  }

 protected:
  // The test sets the controls' text directly, so there is nothing to do on an event.
  void OnEvent(const Control&, FormEvent) override {}
};

TEST(ConnectionSecrets, RecordedFormsAndMessageBoxesShowNoPassword) {
  Transcript& transcript = Apartment::Current().transcript();
  UiRecorder recorder;
  ConnectionForm form;
  for (const std::string& text : SpelledSecretConnectionStrings()) {
    // Each round starts with an empty transcript, so a failure belongs to the spelling being
    // tested.
    transcript.Clear();
    for (Control& control : form.controls()) control.text = text;
    recorder.RecordForm(form, true);
    // The text is given both inside a longer message and as a whole argument, so masking cannot
    // depend on the string starting with a key.
    recorder.RecordMessageBox("error! cannot open " + text, 0, text, MsgBoxResult::kOk);
    recorder.RecordOpenFile({"Specify ACT! Database", 0, text}, text);
    recorder.RecordClipboard(text);
    for (const TranscriptEvent& event : transcript.events()) {
      for (const auto& [name, value] : event.fields) {
        if (!value.IsString()) continue;
        ASSERT_FALSE(ShowsSecret(value.StringRef())) << event.kind << "." << name << " shows " << value.StringRef();
      }
    }
  }
  // Masking applies to the transcript; the recorder keeps the clipboard text unmasked.
  EXPECT_TRUE(ShowsSecret(recorder.clipboard_text())) << "the clipboard itself holds what was put there";
  // The transcript belongs to the thread's apartment and outlives this test, so it is emptied for
  // the tests that follow.
  transcript.Clear();
}

}  // namespace
}  // namespace tw::automation
