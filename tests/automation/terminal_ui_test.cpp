/*
 * Scripts typed input for TerminalUserInterface through string streams and compares what comes
 * back in three places: the returned answer or the form events fired, the text written, and the
 * events in the thread's transcript. Terminal() loads a script and installs a fresh interface in
 * the Apartment, so it comes before each box, form or file dialog under test. Output and
 * transcript keep growing across several Terminal() calls in one test, which is why some checks
 * count events or index into them.
 */
#include "automation/terminal_ui.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "automation/apartment.h"
#include "automation/error.h"
#include "recording_form.h"

namespace tw::automation {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::RecordingForm;
using testing::TreeForm;

// The search resumes one byte after each hit, so overlapping hits count too: "aa" occurs twice in
// "aaa".
size_t Occurrences(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A terminal reading the given input; what it writes collects in output().
// It is the thread's interface, so forms' handlers reach it.
class TerminalUiTest : public ::testing::Test {
 protected:
  // The transcript belongs to the thread's Apartment and outlives the fixture, so events left by
  // an earlier test would upset the size checks on OfKind().
  void SetUp() override { Apartment::Current().transcript().Clear(); }
  // The interface works on this fixture's streams, so the Apartment must let go of it before they
  // are destroyed.
  void TearDown() override { Apartment::Current().SetUserInterface(nullptr); }

  // Call it once per script. A script read to its end leaves the stream in a failed state that
  // str() does not reset, hence the clear() first. output_ is left alone, and the returned
  // reference should not be used after the next call, which replaces ui_.
  TerminalUserInterface& Terminal(const std::string& typed) {
    input_.clear();
    input_.str(typed);
    ui_ = std::make_shared<TerminalUserInterface>(input_, output_, false);
    Apartment::Current().SetUserInterface(ui_);
    return *ui_;
  }
  std::string output() const { return output_.str(); }
  static const Transcript& transcript() { return Apartment::Current().transcript(); }
  // The "<absent>" marker lets a failed check tell a missing field from one recorded as empty.
  static std::string Field(const TranscriptEvent& event, std::string_view name) {
    const Variant* value = event.Find(name);
    return value == nullptr ? "<absent>" : value->ToString();
  }

 private:
  std::istringstream input_;
  std::ostringstream output_;
  // Declared after the streams so that it is destroyed before them.
  std::shared_ptr<TerminalUserInterface> ui_;
};

TEST_F(TerminalUiTest, AMessageBoxAsksAgainUntilItGetsOneOfItsButtons) {
  // "maybe" names no button, and 0 and 4 lie outside 1 to 3, so three lines are refused before
  // "no" matches. The refusals add no transcript events: one box gives one event.
  auto& terminal = Terminal("maybe\n0\n4\nno\n");
  EXPECT_EQ(terminal.MessageBox("Replace the list?", msgbox::kYesNoCancel, "Tagwright"), MsgBoxResult::kNo);
  EXPECT_THAT(output(), HasSubstr("[Tagwright]\nReplace the list?\n"));
  EXPECT_THAT(output(), HasSubstr("1 Yes, 2 No, 3 Cancel [Yes]: "));
  EXPECT_EQ(Occurrences(output(), "Please answer"), 3u);
  const auto boxes = transcript().OfKind("message_box");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Field(*boxes[0], "answer"), "No");
  EXPECT_EQ(Field(*boxes[0], "buttons"), "Yes,No,Cancel");
}

struct AnswerCase {
  int32_t style;
  const char* typed;
  MsgBoxResult expected;
};

class TerminalAnswerTest : public TerminalUiTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(TerminalAnswerTest, TakesNamesNumbersUniqueStartsAndTheDefault) {
  EXPECT_EQ(Terminal(GetParam().typed).MessageBox("Go on?", GetParam().style, ""), GetParam().expected)
      << GetParam().typed;
  // Each case has to be accepted at the first attempt; a second prompt would mean the answer was
  // misread.
  EXPECT_THAT(output(), Not(HasSubstr("Please answer")));
}

// "r" is enough for Retry because neither Abort nor Ignore starts with it. The kRetryCancel case
// with 0x200 expects the first button, and a box with just OK accepts whatever is typed.
INSTANTIATE_TEST_SUITE_P(
    Answers, TerminalAnswerTest,
    ::testing::Values(AnswerCase{msgbox::kYesNo, "2\n", MsgBoxResult::kNo},
                      AnswerCase{msgbox::kYesNo, "y\n", MsgBoxResult::kYes},
                      AnswerCase{msgbox::kYesNoCancel, "  CANCEL \n", MsgBoxResult::kCancel},
                      AnswerCase{msgbox::kAbortRetryIgnore, "r\n", MsgBoxResult::kRetry},
                      AnswerCase{msgbox::kYesNo, "\n", MsgBoxResult::kYes},
                      // The second button is the default.
                      AnswerCase{msgbox::kYesNo | 0x100, "\n", MsgBoxResult::kNo},
                      AnswerCase{msgbox::kRetryCancel | 0x200, "\n", MsgBoxResult::kRetry},
                      AnswerCase{msgbox::kOkOnly | 64, "anything\n", MsgBoxResult::kOk}));

// Cancel and a lone OK can stand in for a person who is gone, but choosing between Yes and No
// cannot, so that box throws an error that quotes its prompt.
TEST_F(TerminalUiTest, AtTheEndOfInputOnlyABoxWithCancelOrOnlyOkAnswers) {
  EXPECT_EQ(Terminal("").MessageBox("Continue?", msgbox::kOkCancel, ""), MsgBoxResult::kCancel);
  EXPECT_EQ(Terminal("").MessageBox("Done.", msgbox::kOkOnly, ""), MsgBoxResult::kOk);
  try {
    Terminal("").MessageBox("Delete the notes?", msgbox::kYesNo, "");
    ADD_FAILURE() << "a Yes/No box answered at the end of the input";
  } catch (const AutomationError& error) {
    EXPECT_THAT(error.description(), HasSubstr("Delete the notes?"));
  }
  const auto boxes = transcript().OfKind("message_box");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(Field(*boxes[0], "answer"), "Cancel");
  // The box that threw is still in the transcript, but without an answer field, so Find() gives
  // null here.
  EXPECT_EQ(boxes[2]->Find("answer"), nullptr);
}

TEST_F(TerminalUiTest, APersonFillsAFormUntilItCloses) {
  RecordingForm form;
  // Choices are numbered from 1, so "cboColour = 2" picks Green. The last line uses the caption
  // OK, and the event arrives under the control's name, cmdOK.
  Terminal("txtName = Ann\ncboColour = 2\nuncheck chkAll\ndtpStart = 12/17/2026\nclick OK\n").ShowModal(form);
  EXPECT_FALSE(form.loaded());
  EXPECT_THAT(form.fired, ElementsAre("Load", "txtName:Change", "cboColour:Click", "chkAll:Click",
                                      "dtpStart:Change", "cmdOK:Click"));
  EXPECT_EQ(form.control("cboColour").text, "Green");
  const std::string shown = output();
  EXPECT_THAT(shown, HasSubstr("=== Test Dialog ===\n  Name:\n> [txtName] \"\"\n"));
  EXPECT_THAT(shown, HasSubstr("[cboColour] \"blue\"  choices: 1 blue | 2 Green | 3 red"));
  EXPECT_THAT(shown, HasSubstr("[chkAll] [x] All Dates"));
  EXPECT_THAT(shown, HasSubstr("[txtLocked] \"\"  (disabled)"));
  EXPECT_THAT(shown, HasSubstr("<Cancel> (cmdCancel)  Esc"));
  EXPECT_THAT(shown, Not(HasSubstr("txtHidden")));
  // The form is shown again after each change, with the new values.
  EXPECT_THAT(shown, HasSubstr("> [txtName] \"Ann\""));
  EXPECT_THAT(shown, HasSubstr("> [dtpStart] 12/17/2026"));
  const auto forms = transcript().OfKind("form");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(Field(*forms[0], "txtName"), "Ann");
  // Find() is dereferenced without a null check, so a form event lacking this field would crash
  // the test instead of failing it.
  EXPECT_EQ(*forms[0]->Find("modal"), Variant(true));
}

TEST_F(TerminalUiTest, APasswordIsAskedForAndNeverShownOrRecorded) {
  RecordingForm form;
  // A control's name alone makes the terminal ask for the value, so "hunter2" is read as the
  // answer and not as a command. Its seven characters appear as seven stars.
  Terminal("txtSecret\nhunter2\nclick OK\n").ShowModal(form);
  EXPECT_EQ(form.control("txtSecret").text, "hunter2");
  EXPECT_THAT(output(), HasSubstr("txtSecret (what you type is not shown): "));
  EXPECT_THAT(output(), HasSubstr("[txtSecret] *******"));
  EXPECT_THAT(output(), Not(HasSubstr("hunter2")));
  EXPECT_EQ(Field(*transcript().OfKind("form")[0], "txtSecret"), "(hidden)");
}

TEST_F(TerminalUiTest, RefusedInputIsExplainedAndThePersonGoesOn) {
  RecordingForm form;
  // The first five lines are each refused for a different reason and fire nothing, so Load and the
  // Cancel click are the whole event list. "done" is refused because the form is modal; the
  // modeless test below uses it to leave.
  Terminal("txtLocked = x\ntxtNowhere = 1\ncboColour = mauve\nchkAll = maybe\ndone\nclick Cancel\n").ShowModal(form);
  EXPECT_THAT(form.fired, ElementsAre("Load", "cmdCancel:Click"));
  const std::string shown = output();
  EXPECT_THAT(shown, HasSubstr("Not done: frmTest.txtLocked cannot take this input: it is disabled"));
  EXPECT_THAT(shown, HasSubstr("There is no control \"txtNowhere\""));
  EXPECT_THAT(shown, HasSubstr("cboColour has no item \"mauve\""));
  EXPECT_THAT(shown, HasSubstr("Answer 1 to check chkAll"));
  EXPECT_THAT(shown, HasSubstr("This window waits for an answer"));
}

TEST_F(TerminalUiTest, CaptionsNamesArraysAndQuotedValuesReachTheirControls) {
  RecordingForm form;
  Control part = testing::MakeControl("txtPart", ControlKind::kTextBox, 20);
  // Two controls share one name and differ by index, so the script has to say txtPart(2), and
  // element 1 must stay empty.
  for (int index : {1, 2}) {
    part.index = index;
    form.Add(part);
  }
  // Quotes after "=" are stripped and protect the outer blanks, while a value typed at the prompt
  // keeps its quotes as text. "All Dates" is the caption of chkAll and clicks it, which takes the
  // checked box to 0.
  Terminal("TXTNAME = \"  two words  \"\ntxtPart(2) = b\nAll Dates\ntxtName\n\"quoted\"\nclick ok\n").ShowModal(form);
  EXPECT_EQ(form.control("txtName").text, "\"quoted\"");
  EXPECT_EQ(form.control("txtPart", 2).text, "b");
  EXPECT_EQ(form.control("txtPart", 1).text, "");
  EXPECT_EQ(form.control("chkAll").value.ToLong(), 0);
  EXPECT_THAT(form.fired, ElementsAre("Load", "txtName:Change", "txtPart(2):Change", "chkAll:Click",
                                      "txtName:Change", "cmdOK:Click"));
  EXPECT_THAT(output(), HasSubstr("[txtName] \"  two words  \""));
}

TEST_F(TerminalUiTest, TheEndOfInputPressesEscapeOrFailsWhenThatCannotCloseTheForm) {
  RecordingForm closes;
  Terminal("txtName = Ann\n").ShowModal(closes);
  EXPECT_THAT(closes.fired, ElementsAre("Load", "txtName:Change", "cmdCancel:Click"));

  RecordingForm stays;
  // With no cancel button, Escape has nothing to press, so the end of input cannot close the form
  // and must raise an error naming it.
  stays.control("cmdCancel").is_cancel = false;
  try {
    Terminal("").ShowModal(stays);
    ADD_FAILURE() << "a form without a cancel button closed at the end of the input";
  } catch (const AutomationError& error) {
    EXPECT_THAT(error.description(), HasSubstr("frmTest"));
  }
  // The form that failed is recorded as well as the one that closed.
  EXPECT_EQ(transcript().OfKind("form").size(), 2u);
}

TEST_F(TerminalUiTest, TreeNodesArePickedByNumberOrKeyAndAModelessFormCanBeLeftOpen) {
  TreeForm tree;
  // Node 3 is Gadget, then Widget is picked by key. Node 9 does not exist and changes nothing, so
  // Widget stays both the last copy and the recorded value.
  Terminal("TreeView1 = 3\nTreeView1 = Widget\nTreeView1 = 9\ndone\n").ShowModeless(tree);
  EXPECT_TRUE(tree.loaded());
  const std::string shown = output();
  EXPECT_THAT(shown, HasSubstr("        1  Product/Item\n        2    Widget\n        3    Gadget\n"));
  EXPECT_THAT(shown, HasSubstr("      * 3    Gadget\n"));
  EXPECT_THAT(shown, HasSubstr("Copied to the clipboard: Gadget\n"));
  EXPECT_THAT(shown, HasSubstr("Copied to the clipboard: Widget\n"));
  EXPECT_THAT(shown, HasSubstr("TreeView1 has no node \"9\""));
  const auto copies = transcript().OfKind("clipboard");
  ASSERT_FALSE(copies.empty());
  EXPECT_EQ(Field(*copies.back(), "text"), "Widget");
  const auto forms = transcript().OfKind("form");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(*forms[0]->Find("modal"), Variant(false));
  EXPECT_EQ(Field(*forms[0], "TreeView1"), "Widget");
}

TEST_F(TerminalUiTest, HelpListsTheCommands) {
  RecordingForm form;
  Terminal("?\nescape\n").ShowModal(form);
  EXPECT_THAT(output(), HasSubstr("Commands:"));
  EXPECT_FALSE(form.loaded());
}

// Gives each test its own temporary folder holding one real file, Sales.dbf.
class TerminalOpenFileTest : public TerminalUiTest {
 protected:
  void SetUp() override {
    TerminalUiTest::SetUp();
    folder_ = std::filesystem::temp_directory_path() /
              ("tagwright-terminal-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    existing_ = (folder_ / "Sales.dbf").string();
    // The unnamed stream closes at the end of this statement, so the file is on disk before the
    // test looks for it.
    std::ofstream(existing_) << "x";
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    TerminalUiTest::TearDown();
  }
  std::filesystem::path folder_;
  std::string existing_;
};

TEST_F(TerminalOpenFileTest, AnEmptyAnswerCancelsAndAMissingFileIsAskedAgainWhenOneMustExist) {
  const OpenFileRequest must_exist{"Pick the ACT! Database", 0x209004, "ACT! Database (*.dbf) | *.dbf"};
  EXPECT_EQ(Terminal("\n").ChooseOpenFile(must_exist), "");
  EXPECT_EQ(Terminal("").ChooseOpenFile(must_exist), "");
  const std::string missing = (folder_ / "Missing.dbf").string();
  // The missing path is refused and the next line is read within the same call, so this dialog
  // adds one event, the third, with the final answer.
  EXPECT_EQ(Terminal(missing + "\n" + existing_ + "\n").ChooseOpenFile(must_exist), existing_);
  EXPECT_THAT(output(), HasSubstr("There is no file " + missing));
  EXPECT_THAT(output(), HasSubstr("Pick the ACT! Database\nFiles: ACT! Database (*.dbf) | *.dbf\n"));
  // With flags 0 the same missing path is returned as typed.
  EXPECT_EQ(Terminal(missing + "\n").ChooseOpenFile({"Export", 0, ""}), missing);
  const auto dialogs = transcript().OfKind("open_file");
  ASSERT_EQ(dialogs.size(), 4u);
  EXPECT_EQ(Field(*dialogs[2], "answer"), existing_);
}

TEST_F(TerminalUiTest, TheClipboardIsShownAndThePointerOnlyRecorded) {
  auto& terminal = Terminal("");
  // Empty text is recorded but not announced, hence two clipboard events against one line of
  // output.
  terminal.SetClipboardText("");
  terminal.SetClipboardText("Widget");
  terminal.SetMousePointer(MousePointer::kHourglass);
  terminal.DoEvents();
  EXPECT_EQ(output(), "Copied to the clipboard: Widget\n");
  EXPECT_EQ(transcript().OfKind("clipboard").size(), 2u);
  EXPECT_EQ(transcript().OfKind("mouse_pointer").size(), 1u);
}

// Two date pickers differ only by the labels beside them; their tab order
// puts the labels elsewhere, so each label is shown on its picker's line.
class RangeForm : public Form {
 public:
  // The pairing rests on position. Label2 spans 360 to 612 vertically, inside DTPicker1's 240 to
  // 612, and Label3 starts level with DTPicker2 at 1080. Note, from 1700 to 1952, overlaps neither
  // picker. The last number is the tab order, which puts DTPicker2 before DTPicker1.
  RangeForm() : Form("Range", "Date Range", 3708, 2736) {
    Add(automation::MakeControl(ControlKind::kLabel, "Label2", "Start:", 240, 360, 732, 252, 4));
    Add(automation::MakeControl(ControlKind::kDatePicker, "DTPicker1", "", 1440, 240, 1812, 372, 3));
    Add(automation::MakeControl(ControlKind::kLabel, "Label3", "End:", 240, 1080, 732, 252, 5));
    Add(automation::MakeControl(ControlKind::kDatePicker, "DTPicker2", "", 1440, 1080, 1812, 372, 2));
    Add(automation::MakeControl(ControlKind::kLabel, "Note", "Pick both days.", 240, 1700, 3000, 252, 6));
    Add(automation::MakeControl(ControlKind::kCommandButton, "OKButton", "OK", 240, 2160, 1215, 375, 0));
  }

 protected:
  // Nothing reacts to a click on OKButton, so the test ends the form with the "close" command.
  void OnEvent(const Control&, FormEvent) override {}
};

TEST_F(TerminalUiTest, ALabelBesideABoxNamesItOnItsLine) {
  RangeForm form;
  Terminal("close\n").ShowModal(form);
  const std::string shown = output();
  EXPECT_THAT(shown, HasSubstr("  End: [DTPicker2] "));
  EXPECT_THAT(shown, HasSubstr("  Start: [DTPicker1] "));
  // A label moved onto its picker's line must not be printed again by itself.
  EXPECT_THAT(shown, Not(HasSubstr("  Start:\n")));
  EXPECT_THAT(shown, HasSubstr("  Pick both days.\n"));  // beside no box: a line of its own
}

}  // namespace
}  // namespace tw::automation
