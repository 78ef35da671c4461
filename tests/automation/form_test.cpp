/*
 * Tests list controls on their own first, then whole forms driven by simulated input. The list
 * tests call AddItem and SelectIndex on a bare Control. The form tests send a FormStep through
 * ApplyFormStep, or call a User method directly, and compare the log in the form's `fired` with
 * the events expected. The fixtures load the form in SetUp, because input into an unloaded form is
 * refused. Refusals are told apart by error number and by words in the description.
 */
#include "automation/form.h"

#include <cctype>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "automation/error.h"
#include "automation/form_input.h"
#include "automation/vb_dates.h"
#include "recording_form.h"

namespace tw::automation {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::RecordingForm;
using testing::TreeForm;

// A combo box with no form around it, so sorting and selection are tested without loading or
// events.
Control SortedList() {
  Control list;
  list.name = "cboList";
  list.kind = ControlKind::kComboBox;
  list.sorted = true;
  return list;
}

struct SortCase {
  std::vector<std::string> added;
  std::vector<std::string> shown;
};

class SortedAddItemTest : public ::testing::TestWithParam<SortCase> {};

// Items go in one at a time, so AddItem has to find the right place among those already there.
// Adding b, B, a, b gives "b", then "b B", then "a b B", then "a b B b": a new item lands behind
// its equals.
TEST_P(SortedAddItemTest, KeepsItemsInReadingOrder) {
  Control list = SortedList();
  for (const std::string& item : GetParam().added) list.AddItem(item);
  EXPECT_THAT(list.items, ElementsAreArray(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SortedAddItemTest,
    ::testing::Values(
        // The connection dialog's drivers, added in its order, show "ACT" first.
        SortCase{{"Line50 Accountant", "Line50 Accountant Plus", "Line50 FC ", "ACT"},
                 {"ACT", "Line50 Accountant", "Line50 Accountant Plus", "Line50 FC "}},
        // Capitals and small letters sort alike.
        SortCase{{"banana", "Apple", "cherry", "apricot"}, {"Apple", "apricot", "banana", "cherry"}},
        // Equal items keep the order they were added in.
        SortCase{{"b", "B", "a", "b"}, {"a", "b", "B", "b"}},
        // "(None)" comes before names and digits.
        SortCase{{"Sales", "2024 data", "(None)"}, {"(None)", "2024 data", "Sales"}}));

// The same three items in a sorted list would come out as a, b, c, so this shows that `sorted`
// alone decides.
TEST(AddItemTest, UnsortedListKeepsAddingOrder) {
  Control list = SortedList();
  list.sorted = false;
  for (const char* item : {"c", "a", "b"}) list.AddItem(item);
  EXPECT_THAT(list.items, ElementsAre("c", "a", "b"));
}

TEST(AddItemTest, SelectionStaysOnItsItemWhenAnItemIsInsertedBeforeIt) {
  Control list = SortedList();
  list.AddItem("m");
  list.AddItem("z");
  // Selects "z" at index 1 of m, z. Adding "a" makes the list a, m, z, so the index has to rise to
  // 2 to stay on "z".
  list.SelectIndex(1);
  list.AddItem("a");
  EXPECT_EQ(list.list_index, 2);
  EXPECT_EQ(list.items[static_cast<size_t>(list.list_index)], "z");
  // "zz" sorts behind "z" and lands at index 3, after the selection, so the index must not move
  // this time.
  list.AddItem("zz");
  EXPECT_EQ(list.list_index, 2);
}

TEST(SelectIndexTest, ShowsTheItemClearsOnMinusOneAndRefusesOutOfRange) {
  Control list = SortedList();
  list.AddItem("one");
  list.AddItem("two");
  list.SelectIndex(1);
  EXPECT_EQ(list.text, "two");
  list.SelectIndex(-1);
  EXPECT_EQ(list.list_index, -1);
  EXPECT_EQ(list.text, "");
  // A real selection is made again first, so the checks after the loop can tell that a refused
  // index left both the index and the text as they were.
  list.SelectIndex(0);
  // With two items the accepted range is -1 to 1, so 2 and -2 are the nearest values outside it on
  // either side.
  for (int bad : {2, -2}) {
    try {
      list.SelectIndex(bad);
      ADD_FAILURE() << "index " << bad << " was accepted";
    } catch (const AutomationError& error) {
      EXPECT_EQ(error.number(), 380);
    }
  }
  EXPECT_EQ(list.list_index, 0);
  EXPECT_EQ(list.text, "one");
}

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Load();
    // Loading logs "Load" through OnLoad. Clearing it here lets the tests list just the events
    // their own input fired.
    form.fired.clear();
  }
  RecordingForm form;
};

// One input and the complete list of events it should fire; an empty list means the input must
// fire nothing. `what` names the case when the lists differ. In a step, -1 stands for a control
// that is addressed without an array index.
struct InputCase {
  const char* what;
  FormStep step;
  std::vector<std::string> fired;
};

// FormTest already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class FormInputTest : public FormTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(FormInputTest, FiresTheEventsTheControlWould) {
  ApplyFormStep(form, GetParam().step);
  EXPECT_THAT(form.fired, ElementsAreArray(GetParam().fired)) << GetParam().what;
}

// The expected events depend on how RecordingForm sets up its controls. chkAll starts with value
// 1, so unchecking it fires Click and checking it fires nothing. Escape names no control and
// reaches cmdCancel because that button has is_cancel set. The close box ends in an empty log,
// since it clicks no button.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FormInputTest,
    ::testing::Values(
        InputCase{"typing", {FormAction::kType, "txtName", -1, "Ann"}, {"txtName:Change"}},
        InputCase{"picking", {FormAction::kPick, "cboColour", -1, "red"}, {"cboColour:Click"}},
        InputCase{"unchecking", {FormAction::kUncheck, "chkAll", -1, ""}, {"chkAll:Click"}},
        InputCase{"checking a checked box", {FormAction::kCheck, "chkAll", -1, ""}, {}},
        InputCase{"clicking a check box", {FormAction::kClick, "chkAll", -1, ""}, {"chkAll:Click"}},
        InputCase{"setting a date", {FormAction::kDate, "dtpStart", -1, "12/17/2026"}, {"dtpStart:Change"}},
        InputCase{"clicking a picker", {FormAction::kClick, "dtpStart", -1, ""}, {"dtpStart:Click"}},
        InputCase{"clicking a list", {FormAction::kClick, "cboColour", -1, ""}, {"cboColour:Click"}},
        InputCase{"clicking OK", {FormAction::kClick, "cmdOK", -1, ""}, {"cmdOK:Click"}},
        InputCase{"names ignore case", {FormAction::kClick, "CMDCANCEL", -1, ""}, {"cmdCancel:Click"}},
        InputCase{"escape", {FormAction::kEscape, "", -1, ""}, {"cmdCancel:Click"}},
        InputCase{"the close box", {FormAction::kClose, "", -1, ""}, {}}));

TEST_F(FormTest, InputChangesTheControlsAsAPersonWould) {
  ApplyFormStep(form, {FormAction::kType, "txtName", -1, "Ann"});
  ApplyFormStep(form, {FormAction::kPick, "cboColour", -1, "green"});
  ApplyFormStep(form, {FormAction::kClick, "chkAll", -1, ""});
  ApplyFormStep(form, {FormAction::kDate, "dtpStart", -1, "12/17/2026"});
  EXPECT_EQ(form.control("txtName").text, "Ann");
  // The list sorted its items; picking ignores case but shows the item itself.
  EXPECT_EQ(form.control("cboColour").list_index, 1);
  EXPECT_EQ(form.control("cboColour").text, "Green");
  // The box starts at 1, so a single click takes it to 0.
  EXPECT_EQ(form.control("chkAll").value.ToLong(), 0);
  EXPECT_EQ(form.control("dtpStart").value.ToDate(), MakeDate(2026, 12, 17));
  // The date was the last input, and input moves the focus to the control it goes to.
  EXPECT_EQ(form.focus(), &form.control("dtpStart"));
}

TEST_F(FormTest, ADatePickerFiresOnlyWhenItsValueChanges) {
  form.UserSetsDate("dtpStart", MakeDate(2026, 1, 2));
  // The same date again is no change and must add nothing to the log, so three calls leave two
  // events.
  form.UserSetsDate("dtpStart", MakeDate(2026, 1, 2));
  form.UserSetsDate("dtpStart", MakeDate(2026, 1, 3));
  EXPECT_THAT(form.fired, ElementsAre("dtpStart:Change", "dtpStart:Change"));
}

// The click handler of cmdOK calls Unload, so the form is already closed when UserClicks returns.
// An unloaded form reports no focus instead of pointing at one of its controls.
TEST_F(FormTest, ButtonsThatUnloadEndTheForm) {
  form.UserClicks("cmdOK");
  EXPECT_FALSE(form.loaded());
  EXPECT_EQ(form.focus(), nullptr);
}

// An input the form must refuse, with the error number and a piece of the description it must
// give. In these cases 5 goes with a control that cannot take the input or an item its list lacks,
// 9 with a control that is not found, and 13 with text that cannot be read as a date.
struct RefusalCase {
  const char* what;
  FormStep step;
  int32_t number;
  const char* reason;
};

// Runs on a loaded form, so that a refusal comes from the step itself and not from the form being
// unloaded.
class FormRefusalTest : public FormTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FormRefusalTest, RefusesBeforeAnythingChanges) {
  const RefusalCase& refusal = GetParam();
  try {
    ApplyFormStep(form, refusal.step);
    ADD_FAILURE() << refusal.what << " was accepted";
  } catch (const InputRefused& error) {
    EXPECT_EQ(error.number(), refusal.number) << refusal.what;
    EXPECT_THAT(error.description(), HasSubstr("frmTest")) << refusal.what;
    // The description has to name the control as the step gave it, even when no such control
    // exists.
    EXPECT_THAT(error.description(), HasSubstr(refusal.step.control)) << refusal.what;
    EXPECT_THAT(error.description(), HasSubstr(refusal.reason)) << refusal.what;
  }
  // A refusal must leave no trace: no event, and the values the form had after loading. "blue" is
  // what OnLoad selected, being first once the colours are sorted.
  EXPECT_THAT(form.fired, IsEmpty());
  EXPECT_EQ(form.control("txtHidden").text, "unseen");
  EXPECT_EQ(form.control("txtLocked").text, "");
  EXPECT_EQ(form.control("cboColour").text, "blue");
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, FormRefusalTest,
    ::testing::Values(
        RefusalCase{"hidden box", {FormAction::kType, "txtHidden", -1, "x"}, 5, "hidden"},
        RefusalCase{"disabled box", {FormAction::kType, "txtLocked", -1, "x"}, 5, "disabled"},
        RefusalCase{"typing into a list", {FormAction::kType, "cboColour", -1, "x"}, 5, "drop-down list"},
        RefusalCase{"picking from a text box", {FormAction::kPick, "txtName", -1, "x"}, 5, "text box"},
        RefusalCase{"clicking a label", {FormAction::kClick, "lblName", -1, ""}, 5, "label"},
        RefusalCase{"an item the list lacks", {FormAction::kPick, "cboColour", -1, "mauve"}, 5, "mauve"},
        RefusalCase{"a missing control", {FormAction::kType, "txtNowhere", -1, "x"}, 9, "no control"},
        RefusalCase{"a missing array member", {FormAction::kClick, "cmdOK", 3, ""}, 9, "cmdOK(3)"},
        RefusalCase{"a text that is no date", {FormAction::kDate, "dtpStart", -1, "soon"}, 13, "soon"}));

// The form is built here without the fixture, so Load has not run. The empty log also shows that
// refused input does not load the form by itself, as that would log "Load".
TEST(FormLoadTest, InputIntoAnUnloadedFormIsRefused) {
  RecordingForm form;
  EXPECT_THROW(form.UserTypes("txtName", "x"), InputRefused);
  EXPECT_THROW(form.UserPressesEscape(), InputRefused);
  EXPECT_THAT(form.fired, IsEmpty());
}

TEST(FormLoadTest, LoadsOnceAndStartsFromTheDesignAgainAfterUnload) {
  RecordingForm form;
  form.Load();
  // Loading a loaded form must do nothing, so OnLoad runs once and the count stays at 1.
  form.Load();
  EXPECT_EQ(form.loads, 1);
  form.UserTypes("txtName", "Ann");
  // The handler of cmdCancel unloads the form, which is what lets the next Load start afresh.
  form.UserClicks("cmdCancel");
  // The values stay readable after unloading, until the next load.
  EXPECT_EQ(form.control("txtName").text, "Ann");
  form.Load();
  EXPECT_EQ(form.loads, 2);
  EXPECT_EQ(form.control("txtName").text, "");
  // OnLoad has now added the colours twice. Finding three items and not six shows that the second
  // load began from the designed, empty list.
  EXPECT_THAT(form.control("cboColour").items, ElementsAre("blue", "Green", "red"));
}

TEST(FormControlTest, MissingControlsRaiseNineNamingThem) {
  RecordingForm form;
  try {
    form.control("txtNowhere");
    ADD_FAILURE();
  } catch (const AutomationError& error) {
    EXPECT_EQ(error.number(), vberr::kSubscriptOutOfRange);
    EXPECT_THAT(error.description(), HasSubstr("txtNowhere"));
  }
  // FindControl gives null where control() raises. txtName is not part of a control array, so
  // asking for its member 0 finds nothing.
  EXPECT_EQ(form.FindControl("txtName", 0), nullptr);
  EXPECT_EQ(form.FindControl("TXTNAME"), &form.control("txtName"));
}

TEST(FormControlTest, ControlArraysAreAddressedByIndex) {
  RecordingForm form;
  // One Control serves as the pattern for both members. Add stores a copy, so changing `step`
  // afterwards does not touch the members already added.
  Control step = testing::MakeControl("lblStep", ControlKind::kLabel, 20, "step");
  for (int index : {1, 2}) {
    step.index = index;
    form.Add(step);
  }
  // Every Add can move the controls, so the look-ups come after them.
  form.control("lblStep", 2).caption = "second";
  EXPECT_EQ(form.control("lblStep", 1).caption, "step");
  EXPECT_EQ(form.control("lblStep", 2).DisplayName(), "lblStep(2)");
  // A name is one control array or one control, never both.
  EXPECT_THROW(form.Add(step), AutomationError);
  EXPECT_THROW(form.Add(testing::MakeControl("LBLSTEP", ControlKind::kLabel, 30)), AutomationError);
  EXPECT_THROW(form.control("lblStep"), AutomationError);
}

TEST_F(FormTest, FocusStartsOnTheFirstControlInTabOrderThatCanTakeIt) {
  // lblName comes first in tab order but is a label and cannot take the focus, so it goes to
  // txtName.
  EXPECT_EQ(form.focus(), &form.control("txtName"));
  form.SetFocus("txtSecret");
  EXPECT_EQ(form.focus(), &form.control("txtSecret"));
  // One disabled box, one hidden box and one label: three separate reasons for a control to refuse
  // the focus.
  for (const char* refused : {"txtLocked", "txtHidden", "lblName"}) {
    try {
      form.SetFocus(refused);
      ADD_FAILURE() << refused;
    } catch (const AutomationError& error) {
      EXPECT_EQ(error.number(), vberr::kInvalidProcedureCall) << refused;
    }
  }
  // A focused control that is then disabled gives the focus up.
  form.control("txtSecret").enabled = false;
  // txtSecret no longer qualifies, so the focus falls back to the first usable control in tab
  // order.
  EXPECT_EQ(form.focus(), &form.control("txtName"));
}

TEST_F(FormTest, EscapeDoesNothingWithoutAUsableCancelButton) {
  form.control("cmdCancel").enabled = false;
  form.UserPressesEscape();
  // The button is enabled again before its cancel mark is removed, so the second Escape tests the
  // missing mark alone. With the button still disabled it would prove nothing new.
  form.control("cmdCancel").enabled = true;
  form.control("cmdCancel").is_cancel = false;
  form.UserPressesEscape();
  EXPECT_THAT(form.fired, IsEmpty());
  EXPECT_TRUE(form.loaded());
}

// A loaded TreeForm for each test. It has no OnLoad of its own that logs, so `fired` starts empty
// without being cleared.
class TreeInputTest : public ::testing::Test {
 protected:
  void SetUp() override { form.Load(); }
  TreeForm form;
};

TEST_F(TreeInputTest, ClickingANodeSelectsItBeforeAnyHandlerRuns) {
  ApplyFormStep(form, {FormAction::kNode, "TreeView1", -1, "Gadget"});
  // Each entry holds the key that was selected when the event fired. "Gadget" beside MouseDown,
  // the first event, therefore shows that the selection had changed before any handler ran.
  EXPECT_THAT(form.fired, ElementsAre("MouseDown:Gadget", "NodeClick:Gadget", "MouseUp:Gadget", "Click:Gadget"));
  form.fired.clear();
  // Called directly with one event, UserSelectsNode selects the node and fires that event alone,
  // without the rest of the click.
  form.UserSelectsNode("TreeView1", "Product/Item", FormEvent::kMouseUp);
  EXPECT_THAT(form.fired, ElementsAre("MouseUp:Product/Item"));
}

TEST_F(TreeInputTest, AnUnknownNodeIsRefusedAndAnUnloadStopsTheClick) {
  // "widget" differs from the node "Widget" in case alone, so node keys are matched exactly,
  // unlike control names.
  EXPECT_THROW(ApplyFormStep(form, {FormAction::kNode, "TreeView1", -1, "widget"}), InputRefused);
  EXPECT_EQ(form.control("TreeView1").selected_key, "");
  // The handler now unloads the form during MouseDown. NodeClick, MouseUp and Click must then be
  // dropped, or handlers would run on a form that has closed.
  form.unload_on_mouse_down = true;
  ApplyFormStep(form, {FormAction::kNode, "TreeView1", -1, "Widget"});
  EXPECT_THAT(form.fired, ElementsAre("MouseDown:Widget"));
  EXPECT_FALSE(form.loaded());
}

TEST(FormActionNameTest, NamesReadBackWithoutRegardToCase) {
  for (FormAction action : {FormAction::kType, FormAction::kPick, FormAction::kCheck, FormAction::kUncheck,
                            FormAction::kDate, FormAction::kClick, FormAction::kNode, FormAction::kEscape,
                            FormAction::kClose}) {
    std::string upper(FormActionName(action));
    // std::toupper is defined for unsigned char values and EOF, so a char that may be negative is
    // converted first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(FormActionFromName(upper), action) << upper;
  }
  // An unknown name gives an empty result and not an error, which leaves it to the caller to
  // report.
  EXPECT_EQ(FormActionFromName("press"), std::nullopt);
}

}  // namespace
}  // namespace tw::automation
