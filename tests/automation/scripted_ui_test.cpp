/*
 * Tests the user interface that answers from queues instead of asking a person. A test queues
 * button answers, file names or form steps, then shows boxes, dialogs and forms, and reads what
 * happened from the transcript. Form steps are queued in batches under the form's name. A question
 * without a fitting answer raises an error, and AllInputUsed tells whether anything is left in the
 * queues.
 */
#include "automation/scripted_ui.h"

#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "automation/apartment.h"
#include "automation/error.h"
#include "recording_form.h"

namespace tw::automation {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::RecordingForm;
using testing::TreeForm;

// Every test starts with an empty transcript and makes the scripted interface
// the thread's, so forms' handlers reach it as the system's code would.
class ScriptedUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Apartment::Current().transcript().Clear();
    Apartment::Current().SetUserInterface(ui_);
  }
  // Takes the interface off the thread again, so a later test does not draw on this one's queues.
  void TearDown() override { Apartment::Current().SetUserInterface(nullptr); }

  ScriptedUserInterface& ui() { return *ui_; }
  static const Transcript& transcript() { return Apartment::Current().transcript(); }
  static std::vector<std::string> Kinds() {
    std::vector<std::string> kinds;
    for (const TranscriptEvent& event : transcript().events()) kinds.push_back(event.kind);
    return kinds;
  }
  static std::string Field(const TranscriptEvent& event, std::string_view name) {
    const Variant* value = event.Find(name);
    // Keeps a missing field apart from an empty one: a cancelled file dialog records an empty
    // answer, an unanswered one records none.
    return value == nullptr ? "<absent>" : value->ToString();
  }

  // Expects `call` to raise a scripting error whose description holds `text`.
  template <typename Call>
  static void ExpectScriptError(Call call, std::string_view text) {
    try {
      call();
      ADD_FAILURE() << "no error; expected one about " << text;
    } catch (const AutomationError& error) {
      EXPECT_EQ(error.number(), vberr::kInvalidProcedureCall);
      EXPECT_THAT(error.description(), HasSubstr(std::string(text)));
    }
  }

 private:
  // Shared, because the apartment is handed the same interface that the tests go on using through
  // ui().
  std::shared_ptr<ScriptedUserInterface> ui_ = std::make_shared<ScriptedUserInterface>();
};

TEST_F(ScriptedUiTest, MessageBoxesTakeQueuedAnswersInOrderAndOkOnlyBoxesTakeNone) {
  ui().QueueAnswer(MsgBoxResult::kNo);
  ui().QueueAnswer(MsgBoxResult::kRetry);
  // Two answers are waiting, but a box with a single button must not use one up. The No has to be
  // left for the question that follows, and the Retry for the last box.
  EXPECT_EQ(ui().MessageBox("Saved.", msgbox::kOkOnly, ""), MsgBoxResult::kOk);
  EXPECT_EQ(ui().MessageBox("Replace it?", msgbox::kYesNo, "Tagwright"), MsgBoxResult::kNo);
  // Icon bits do not change the buttons.
  EXPECT_EQ(ui().MessageBox("Not found.", msgbox::kOkOnly | 16, ""), MsgBoxResult::kOk);
  EXPECT_EQ(ui().MessageBox("Try again?", msgbox::kRetryCancel, ""), MsgBoxResult::kRetry);
  EXPECT_TRUE(ui().AllInputUsed());

  const auto boxes = transcript().OfKind("message_box");
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(Field(*boxes[0], "prompt"), "Saved.");
  EXPECT_EQ(Field(*boxes[0], "buttons"), "OK");
  EXPECT_EQ(Field(*boxes[0], "answer"), "OK");
  EXPECT_EQ(Field(*boxes[1], "buttons"), "Yes,No");
  EXPECT_EQ(Field(*boxes[1], "title"), "Tagwright");
  EXPECT_EQ(Field(*boxes[1], "answer"), "No");
  EXPECT_EQ(Field(*boxes[3], "buttons"), "Retry,Cancel");
}

TEST_F(ScriptedUiTest, AQuestionWithoutASuitableAnswerFailsNamingTheBox) {
  ExpectScriptError([&] { ui().MessageBox("Overwrite the list?", msgbox::kYesNoCancel, ""); },
                    "Overwrite the list?");
  // Now an answer is queued, but Yes is not a button of a Retry and Cancel box. It must be refused
  // and not returned as though it had been pressed.
  ui().QueueAnswer(MsgBoxResult::kYes);
  ExpectScriptError([&] { ui().MessageBox("Connection failed.", msgbox::kRetryCancel, ""); }, "Connection failed.");
  // Both boxes are in the transcript, without an answer.
  const auto boxes = transcript().OfKind("message_box");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]->Find("answer"), nullptr);
  EXPECT_EQ(boxes[1]->Find("answer"), nullptr);
}

TEST_F(ScriptedUiTest, AModalFormTakesItsStepsUntilItUnloadsAndIsRecordedWithItsFinalValues) {
  RecordingForm form;
  ui().QueueFormInput("frmTest", {{FormAction::kType, "txtName", -1, "Ann"},
                                  {FormAction::kType, "txtSecret", -1, "hunter2"},
                                  {FormAction::kPick, "cboColour", -1, "Green"},
                                  {FormAction::kUncheck, "chkAll", -1, ""},
                                  {FormAction::kDate, "dtpStart", -1, "2026-12-07"},
                                  {FormAction::kClick, "cmdOK", -1, ""}});
  ui().ShowModal(form);
  EXPECT_FALSE(form.loaded());
  // ShowModal loads the form itself, hence the leading "Load". After that each of the six steps
  // fires one event, and the click on cmdOK unloads the form, which ends the showing.
  EXPECT_THAT(form.fired, ElementsAre("Load", "txtName:Change", "txtSecret:Change", "cboColour:Click",
                                      "chkAll:Click", "dtpStart:Change", "cmdOK:Click"));

  const auto forms = transcript().OfKind("form");
  ASSERT_EQ(forms.size(), 1u);
  const TranscriptEvent& shown = *forms[0];
  // Names alone are collected, so the comparison checks which controls are recorded and in what
  // order. The disabled txtLocked is among them; the hidden txtHidden is not.
  std::vector<std::string> names;
  for (const auto& [name, value] : shown.fields) names.push_back(name);
  // Hidden controls, labels and buttons hold no value worth recording.
  EXPECT_THAT(names, ElementsAre("name", "caption", "modal", "txtName", "txtSecret", "cboColour", "chkAll",
                                 "dtpStart", "txtLocked"));
  EXPECT_EQ(Field(shown, "name"), "frmTest");
  EXPECT_EQ(Field(shown, "caption"), "Test Dialog");
  EXPECT_EQ(*shown.Find("modal"), Variant(true));
  EXPECT_EQ(Field(shown, "txtName"), "Ann");
  EXPECT_EQ(Field(shown, "cboColour"), "Green");
  EXPECT_EQ(*shown.Find("chkAll"), Variant(int32_t{0}));
  // The step gave the date as 2026-12-07; the transcript shows it as a date value in
  // month/day/year form.
  EXPECT_EQ(Field(shown, "dtpStart"), "12/7/2026");
}

TEST_F(ScriptedUiTest, APasswordNeverReachesTheTranscript) {
  RecordingForm form;
  // Makes the OK button open a message box after the password is typed, so the search below covers
  // that record as well as the form's.
  form.question_on_ok = "Save the password?";
  ui().QueueAnswer(MsgBoxResult::kYes);
  ui().QueueFormInput("frmTest", {{FormAction::kType, "txtSecret", -1, "hunter2"},
                                  {FormAction::kClick, "cmdOK", -1, ""}});
  ui().ShowModal(form);
  // Shows that the password did reach the control; otherwise the search below would pass simply
  // because nothing had been typed.
  EXPECT_EQ(form.control("txtSecret").text, "hunter2");
  for (const TranscriptEvent& event : transcript().events()) {
    for (const auto& [name, value] : event.fields) {
      if (value.IsString()) {
        EXPECT_THAT(value.ToString(), ::testing::Not(HasSubstr("hunter2"))) << name;
      }
    }
  }
  // The field is still recorded, with a fixed text in place of what was typed.
  EXPECT_EQ(Field(*transcript().OfKind("form")[0], "txtSecret"), "(hidden)");
}

TEST_F(ScriptedUiTest, EverythingShownIsRecordedInTheOrderItWasShown) {
  RecordingForm form;
  form.question_on_ok = "Really?";
  ui().QueueAnswer(MsgBoxResult::kYes);
  ui().QueueFormInput("frmTest", {{FormAction::kClick, "cmdOK", -1, ""}});
  ui().QueueFile("/tmp/Sales.dbf");
  ui().SetMousePointer(MousePointer::kHourglass);
  // Setting the pointer it already has must add no second event.
  ui().SetMousePointer(MousePointer::kHourglass);
  ui().DoEvents();
  ui().DoEvents();
  ui().ShowModal(form);
  EXPECT_EQ(ui().ChooseOpenFile({"Pick the ACT! Database", 0x209004, "ACT! Database (*.dbf) | *.dbf"}),
            "/tmp/Sales.dbf");
  ui().SetClipboardText("Widget");
  ui().SetMousePointer(MousePointer::kDefault);
  // The question the OK button asks comes before the form, which is recorded
  // when it has closed; repeated pointers and DoEvents leave no trace.
  EXPECT_THAT(Kinds(), ElementsAre("mouse_pointer", "message_box", "form", "open_file", "clipboard",
                                   "mouse_pointer"));
  // The positions used from here on are those in the list of kinds above: 0 and 5 are the
  // pointers, 3 the file dialog, 4 the clipboard.
  EXPECT_EQ(Field(transcript().events()[0], "pointer"), "hourglass");
  EXPECT_EQ(Field(transcript().events()[5], "pointer"), "default");
  EXPECT_EQ(Field(transcript().events()[3], "title"), "Pick the ACT! Database");
  EXPECT_EQ(Field(transcript().events()[3], "filter"), "ACT! Database (*.dbf) | *.dbf");
  EXPECT_EQ(Field(transcript().events()[3], "answer"), "/tmp/Sales.dbf");
  EXPECT_EQ(Field(transcript().events()[4], "text"), "Widget");
  EXPECT_EQ(ui().ClipboardText(), "Widget");
  // The calls are counted even though they leave nothing in the transcript.
  EXPECT_EQ(ui().do_events_count(), 2);
  EXPECT_TRUE(ui().AllInputUsed());
}

TEST_F(ScriptedUiTest, AModalFormStillOpenWhenItsStepsRunOutFailsNamingIt) {
  RecordingForm form;
  // Nothing is queued, so the form opens and the showing fails at once, leaving the form loaded.
  // The second showing gets one step, which does not close the form, and fails when the next one
  // is needed.
  ExpectScriptError([&] { ui().ShowModal(form); }, "frmTest");
  ui().QueueFormInput("frmTest", {{FormAction::kType, "txtName", -1, "Ann"}});
  ExpectScriptError([&] { ui().ShowModal(form); }, "no scripted input left");
  EXPECT_TRUE(form.loaded());
  // The form as it stood is in the transcript, to show where the script ended.
  const auto forms = transcript().OfKind("form");
  // Each failed showing left its own record. The second holds "Ann", so it was made after the step
  // was applied.
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(Field(*forms[1], "txtName"), "Ann");
}

TEST_F(ScriptedUiTest, StepsLeftAfterTheFormClosedAreAnError) {
  RecordingForm form;
  // Escape clicks cmdCancel, which unloads the form and leaves one step over. That step must be
  // reported and not applied, so the log has no txtName:Change.
  ui().QueueFormInput("frmTest", {{FormAction::kEscape, "", -1, ""}, {FormAction::kType, "txtName", -1, "late"}});
  ExpectScriptError([&] { ui().ShowModal(form); }, "1 scripted step(s) left");
  EXPECT_THAT(form.fired, ElementsAre("Load", "cmdCancel:Click"));
}

TEST_F(ScriptedUiTest, EachShowingTakesItsOwnBatchAndStartsFromTheDesign) {
  RecordingForm form;
  ui().QueueFormInput("frmTest", {{FormAction::kType, "txtName", -1, "first"}, {FormAction::kClick, "cmdOK", -1, ""}});
  // Stands between the two batches for frmTest. The second showing has to pass over it, and it is
  // what remains unused at the end.
  ui().QueueFormInput("frmOther", {{FormAction::kClick, "cmdOK", -1, ""}});
  ui().QueueFormInput("frmTest", {{FormAction::kClick, "cmdCancel", -1, ""}});
  ui().ShowModal(form);
  ui().ShowModal(form);
  // The click on OK unloaded the form, so the second showing loads it again, and "first" is gone
  // from txtName.
  EXPECT_EQ(form.loads, 2);
  const auto forms = transcript().OfKind("form");
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(Field(*forms[0], "txtName"), "first");
  EXPECT_EQ(Field(*forms[1], "txtName"), "");
  EXPECT_FALSE(ui().AllInputUsed());
}

TEST_F(ScriptedUiTest, InputTheFormRefusesFailsTheShowing) {
  RecordingForm form;
  ui().QueueFormInput("frmTest", {{FormAction::kType, "txtLocked", -1, "x"}});
  // The form's own refusal comes through unchanged, and the form is recorded even so.
  EXPECT_THROW(ui().ShowModal(form), InputRefused);
  EXPECT_EQ(transcript().OfKind("form").size(), 1u);
}

TEST_F(ScriptedUiTest, AModelessFormStaysOpenAndItsHandlersReachTheInterface) {
  TreeForm tree;
  // Without steps this is no error: a modeless form may stay open, where a modal one has to be
  // closed by its input.
  ui().ShowModeless(tree);
  EXPECT_TRUE(tree.loaded());
  ui().QueueFormInput("frmTree", {{FormAction::kNode, "TreeView1", -1, "Widget"}});
  // Showing the form again while it is loaded applies the batch queued since the first time.
  ui().ShowModeless(tree);
  EXPECT_TRUE(tree.loaded());
  // The handler in TreeForm copies the selected key through the apartment's interface, so the text
  // arriving here shows that this is the interface it reached.
  EXPECT_EQ(ui().ClipboardText(), "Widget");
  const auto forms = transcript().OfKind("form");
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(*forms[0]->Find("modal"), Variant(false));
  EXPECT_EQ(Field(*forms[0], "TreeView1"), "");
  EXPECT_EQ(Field(*forms[1], "TreeView1"), "Widget");
}

TEST_F(ScriptedUiTest, TheOpenFileDialogTakesQueuedFilesAndTheEmptyNameCancels) {
  const OpenFileRequest request{"Pick the ACT! Database", 0x209004, "ACT! Database (*.dbf) | *.dbf"};
  // An empty name counts as a queued answer and is used up, so the second call finds the queue
  // empty and fails.
  ui().QueueFile("");
  EXPECT_EQ(ui().ChooseOpenFile(request), "");
  ExpectScriptError([&] { ui().ChooseOpenFile(request); }, "Pick the ACT! Database");
  const auto dialogs = transcript().OfKind("open_file");
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(Field(*dialogs[0], "answer"), "");
  EXPECT_EQ(dialogs[1]->Find("answer"), nullptr);
}

TEST(ButtonsTest, StylesNamesAndLookUp) {
  EXPECT_THAT(ButtonsOf(msgbox::kYesNoCancel),
              ElementsAre(MsgBoxResult::kYes, MsgBoxResult::kNo, MsgBoxResult::kCancel));
  // The bits added to the style must not change which buttons are shown.
  EXPECT_THAT(ButtonsOf(msgbox::kAbortRetryIgnore | 0x100 | 48),
              ElementsAre(MsgBoxResult::kAbort, MsgBoxResult::kRetry, MsgBoxResult::kIgnore));
  for (auto result : {MsgBoxResult::kOk, MsgBoxResult::kCancel, MsgBoxResult::kAbort, MsgBoxResult::kRetry,
                      MsgBoxResult::kIgnore, MsgBoxResult::kYes, MsgBoxResult::kNo}) {
    // A name must lead back to the button it came from, for each of the seven results.
    EXPECT_EQ(ButtonFromName(ButtonName(result)), result);
  }
  EXPECT_EQ(ButtonFromName("yES"), MsgBoxResult::kYes);
  EXPECT_EQ(ButtonFromName("Maybe"), std::nullopt);
}

}  // namespace
}  // namespace tw::automation
