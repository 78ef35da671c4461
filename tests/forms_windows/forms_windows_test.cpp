// The three forms, message boxes, the open-file dialog and the clipboard as
// real windows: each test shows a form through the Windows user interface
// and drives it with the window messages a person's typing and clicking
// make, then checks what the form's handlers did. The scenarios are those
// of the scripted-interface tests, so both interfaces keep one behaviour.
// The list generator that follows the connection dialog writes through
// Windows' own file system object here.
#include <gtest/gtest.h>
#include <objbase.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "automation/apartment.h"
#include "automation/clock.h"
#include "automation/error.h"
#include "automation/vb_dates.h"
#include "automation/windows/com_classes.h"
#include "automation/windows/form_window.h"
#include "automation/windows/win32_ui.h"
#include "component_globals.h"
#include "forms/date_range_dialog.h"
#include "forms/detail_view_form.h"
#include "forms/odbc_logon_form.h"
#include "forms_windows/desktop.h"
#include "forms_windows/fake_act.h"
#include "recognition/list_files.h"
#include "system/component_folder.h"
#include "taglists/list_generators.h"


namespace tw::forms_windows {
namespace {

namespace fs = std::filesystem;
using automation::Apartment;
using automation::Form;

// Runs on a thread of its own, as Office runs the component: COM in a
// single-threaded apartment, the Windows user interface, a fresh home.
template <class Body>
void OnComponentThread(Body body) {
  // The join lets the body capture the test's locals by reference and has its results complete on
  // return. An exception leaving the body would end the whole process, so tests that expect one
  // catch it inside.
  std::thread([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Apartment::Current().SetUserInterface(std::make_shared<automation::com::Win32UserInterface>());
    body();
    // Comes before CoUninitialize, so that forms and objects held by the globals are released
    // while the thread still has COM.
    Globals() = ComponentGlobals{};
    CoUninitialize();
  }).join();
}

class FormsOnWindows : public ::testing::Test {
 protected:
  // Done once for the suite, since the class registry is a single instance that the tests share.
  static void SetUpTestSuite() {
    automation::com::UseComClassesForUnknownProgIds();
    FakeActDatabase::Register();
  }

  void SetUp() override {
    // Process id and test name keep runs that go on side by side apart. The folder is emptied
    // first in case an earlier process with the same id left one behind.
    home_ = fs::temp_directory_path() / ("tw-forms-" + std::to_string(GetCurrentProcessId()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_ / "Lists");
    system::SetComponentFolder(home_);
  }
  void TearDown() override {
    // The component is pointed away from the folder before the folder goes. The error_code
    // overload keeps a file that is still in use from failing the test by an exception.
    system::SetComponentFolder({});
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }

  // Binary mode gives the bytes as written, line ends included. A file that cannot be opened reads
  // as an empty string, so a missing list shows up in the caller's comparison.
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path home_;
};

// A form's window once it is on the screen, and its controls by name.
struct ShownForm {
  std::wstring caption;
  // The address of the slot, not of a form: it is followed at each access, so the slot may still
  // be empty when this struct is made and be filled by the call that shows the form.
  const std::shared_ptr<Form>* slot;
  HWND window = nullptr;

  // Also stores the window handle, so it has to succeed once before a control is looked up. As a
  // script step it answers false until the window exists.
  bool Appeared() { return (window = FindThreadWindow(caption, L"TagwrightForm")) != nullptr; }
  HWND operator[](std::string_view name) const { return ControlWindow(window, **slot, name); }
};

// Both checks are needed: a script can stop without reaching its last step, and the problem text
// then tells why.
void ExpectScriptDone(const DesktopScript& script) {
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(script.problem(), "");
}

// The last recorded showing of a form, as the transcript holds it.
std::string RecordedField(std::string_view field) {
  // Looks at the newest form record only. "(none)" stands for a missing record or field, so that a
  // failed comparison prints something readable.
  auto forms = Apartment::Current().transcript().OfKind("form");
  if (forms.empty() || !forms.back()->Find(field)) return "(none)";
  return forms.back()->Find(field)->ToString();
}

// Follows one logon from typing to its results: the dialog stores database, user and password in
// the globals, and the list generator then works from those globals alone.
TEST_F(FormsOnWindows, ConnectionDialogTakesWhatIsTypedAndEnterConfirmsIt) {
  OnComponentThread([&] {
    ShownForm dialog{L"Connection Details ACT!", &Globals().frmODBCLogon};
    // The script is made before the call that shows the form, because that call does not return
    // until the form closes. Its steps run in order meanwhile; a step that answers false is tried
    // again, and true moves on to the next.
    DesktopScript script({
        [&] { return dialog.Appeared(); },
        [&] {
          // GetFocus knows only the focus of the calling thread, so this check works because the
          // step runs on the form's own thread.
          EXPECT_EQ(GetFocus(), dialog["txtUID"]) << "the focus starts in the user box";
          EXPECT_FALSE(IsWindowVisible(dialog["cboDSNList"]));
          EXPECT_FALSE(IsWindowEnabled(dialog["cboDrivers"]));
          EXPECT_EQ(TextOf(dialog["cboDrivers"]), L"ACT");
          // An edit control without a password character answers 0 here, and the typed password
          // would be readable on the screen.
          EXPECT_EQ(SendMessageW(dialog["txtPWD"], EM_GETPASSWORDCHAR, 0, 0), L'*');
          TypeInto(dialog["txtDatabase"], L"C:\\Act\\Sales.dbf");
          return true;
        },
        [&] {
          TypeInto(dialog["txtUID"], L"clerk");
          TypeInto(dialog["txtPWD"], L"s3cret");
          return true;
        },
        Settle(),
        [&] { return SaveScreenshot(dialog.window, "frmODBCLogon"), true; },
        [&] { return PressKey(dialog["txtUID"], VK_RETURN), true; },  // the default button, OK
    });
    // Blocks until Return has pressed the default button; the checks below therefore see the
    // finished state.
    forms::ShowConnectionDialog();
    ExpectScriptDone(script);
    // The form is unloaded but its object stays in the global slot, which is why it can still be
    // asked.
    EXPECT_FALSE(Globals().frmODBCLogon->loaded());
    EXPECT_EQ(Globals().gDbName, "C:\\Act\\Sales.dbf");
    EXPECT_EQ(Globals().gActUser, "clerk");
    EXPECT_EQ(Globals().gActPassword, "s3cret");
    // The transcript must not hold the typed password, only this placeholder.
    EXPECT_EQ(RecordedField("txtPWD"), "(hidden)");

    // The generator that follows the dialog reads the contacts with the
    // user it stored and writes both lists.
    taglists::ExportRegCode();
    // Both contacts appear because the name ends in "Sales.dbf", which the fake database does not
    // treat as damaged; finding MUL-002 shows that the generator went past the first row.
    const std::string accounts = ReadFile(recognition::AccountListWrittenPath(home_));
    EXPECT_NE(accounts.find("KOR-001"), std::string::npos) << accounts;
    EXPECT_NE(accounts.find("MUL-002"), std::string::npos) << accounts;
    const std::string databases = ReadFile(recognition::DatabaseListWrittenPath(home_));
    EXPECT_NE(databases.find("Sales.dbf"), std::string::npos) << databases;
  });
}

// Windows' own file system object empties a file the moment it creates it:
// the generator reads every contact first, so a database that fails
// part-way leaves both lists as they were.
TEST_F(FormsOnWindows, GeneratorMeetingADamagedDatabaseShowsWhyAndLeavesTheListsAsTheyWere) {
  const fs::path accounts = recognition::AccountListWrittenPath(home_);
  const fs::path databases = recognition::DatabaseListWrittenPath(home_);
  // The stream is a temporary, closed at the end of the statement, so the old text is on disk
  // before the generator starts.
  std::ofstream(accounts, std::ios::binary) << "previous account list";
  std::ofstream(databases, std::ios::binary) << "previous database list";
  OnComponentThread([&] {
    // The ending makes the fake fail on the first MoveNext, after KOR-001 has been read: the
    // moment at which a half-written list would show. No such file has to exist.
    Globals().gDbName = "C:\\Act\\Damaged.dbf";
    Globals().gActUser = "clerk";
    Globals().gActPassword = "s3cret";
    HWND box = nullptr;
    // "#32770" is the window class of Windows' own dialogs, message boxes included. The first step
    // keeps the handle in `box` for the second.
    DesktopScript script({
        [&] { return (box = FindThreadWindow(L"Error", L"#32770")) != nullptr; },
        [&] {
          // The text joins the error's source and description, both as the fake database raises
          // them.
          EXPECT_NE(StaticTexts(box).find(L"ACTOLE-->The ACT! database is damaged"), std::wstring::npos)
              << StaticTexts(box).size();
          return Click(GetDlgItem(box, IDOK)), true;
        },
    });
    // The error does not reach this call as an exception: it is shown in the box, and the call
    // returns after OK is clicked.
    taglists::ExportRegCode();
    ExpectScriptDone(script);
  });
  // Read after the component's thread has ended, so nothing can still be writing to the lists.
  EXPECT_EQ(ReadFile(accounts), "previous account list");
  EXPECT_EQ(ReadFile(databases), "previous database list");
}

// Runs the same showing three times, once for each way out, and expects the same untouched globals
// after each.
TEST_F(FormsOnWindows, ConnectionDialogLeftByEscapeCancelOrTheCloseBoxChangesNothing) {
  struct Way {
    const char* name;
    std::function<void(ShownForm&)> leave;
  };
  // The close message is posted, not sent: it waits in the queue until the step has returned, so
  // the window is not torn down while the script is still working with it.
  const Way ways[] = {
      {"Escape", [](ShownForm& dialog) { PressKey(dialog["txtDatabase"], VK_ESCAPE); }},
      {"Cancel", [](ShownForm& dialog) { Click(dialog["cmdCancel"]); }},
      {"close box", [](ShownForm& dialog) { PostMessageW(dialog.window, WM_CLOSE, 0, 0); }},
  };
  OnComponentThread([&] {
    // A recognisable value, so that a store made on the way out cannot go unnoticed.
    Globals().gDbName = "before";
    for (const Way& way : ways) {
      SCOPED_TRACE(way.name);
      // Made anew for each showing, since the handle of the previous window is dead by then.
      ShownForm dialog{L"Connection Details ACT!", &Globals().frmODBCLogon};
      DesktopScript script({
          [&] { return dialog.Appeared(); },
          [&] {
            // From the second pass on, this would find "x.dbf" if the form kept its text from one
            // showing to the next.
            EXPECT_EQ(TextOf(dialog["txtDatabase"]), L"") << "each showing starts afresh";
            TypeInto(dialog["txtDatabase"], L"x.dbf");
            TypeInto(dialog["txtPWD"], L"secret");
            // A list the form keeps hidden takes no choice: it shows the
            // form's own (none) again.
            PickItem(dialog["cboDSNList"], 0);
            return true;
          },
          [&] {
            // CB_ERR means that no item is selected. Checking in a later step than the pick gives
            // the form the chance to put its own choice back first.
            EXPECT_EQ(SendMessageW(dialog["cboDSNList"], CB_GETCURSEL, 0, 0), CB_ERR);
            way.leave(dialog);
            return true;
          },
      });
      forms::ShowConnectionDialog();
      ExpectScriptDone(script);
      EXPECT_FALSE(Globals().frmODBCLogon->loaded());
      EXPECT_EQ(Globals().gDbName, "before");
      // "secret" was typed in each pass, so an empty password shows that leaving this way stores
      // none of the boxes.
      EXPECT_EQ(Globals().gActPassword, "");
    }
  });
}

TEST_F(FormsOnWindows, BrowseFillsTheDatabaseBoxFromTheOpenFileDialogUnlessCancelled) {
  const fs::path database = home_ / "Sales.dbf";
  // The file has to exist: fs::equivalent, used below, compares files on disk and reports an error
  // for missing ones.
  std::ofstream(database) << "db";
  OnComponentThread([&] {
    ShownForm dialog{L"Connection Details ACT!", &Globals().frmODBCLogon};
    HWND chooser = nullptr;
    // Used twice. The second Browse opens a new dialog, so the handle has to be fetched again.
    auto chooser_appeared = [&] { return (chooser = FindThreadWindow(L"Specify ACT! Database", L"#32770")) != nullptr; };
    DesktopScript script({
        [&] { return dialog.Appeared(); },
        [&] { return Click(dialog["cmdBrowse"]), true; },
        chooser_appeared,
        [&] {
          // The form must be disabled while the chooser is open, or a second click on Browse could
          // reach it.
          EXPECT_FALSE(IsWindowEnabled(dialog.window)) << "the form waits for the dialog";
          return Click(GetDlgItem(chooser, IDCANCEL)), true;
        },
        [&] {
          // After a cancelled choice the box keeps what it had, here nothing.
          EXPECT_EQ(TextOf(dialog["txtDatabase"]), L"");
          return Click(dialog["cmdBrowse"]), true;
        },
        chooser_appeared,
        [&] {
          // Depending on its layout, the dialog holds the name in a plain edit box or in a combo
          // box, so the second id is tried when the first finds nothing.
          HWND name = GetDlgItem(chooser, 0x480);  // the file name box (edt1)
          if (!name) name = GetDlgItem(chooser, 0x47c);  // (cmb13)
          EXPECT_NE(name, nullptr);
          SetWindowTextW(name, database.wstring().c_str());
          return true;
        },
        Settle(),
        [&] {
          SaveScreenshot(chooser, "open-file-dialog");
          return Click(GetDlgItem(chooser, IDOK)), true;
        },
        [&] {
          // The dialog takes a moment to close, and the form gets the path only after that.
          // Answering false repeats this step until the dialog has gone.
          if (FindThreadWindow(L"Specify ACT! Database", L"#32770")) return false;
          // Compared as files and not as text, since Windows can spell one path in several ways,
          // such as with short folder names in the temporary path.
          EXPECT_TRUE(fs::equivalent(fs::path(TextOf(dialog["txtDatabase"])), database));
          return Click(dialog["cmdOK"]), true;
        },
    });
    forms::ShowConnectionDialog();
    ExpectScriptDone(script);
    EXPECT_TRUE(fs::equivalent(fs::path(Globals().gDbName), database)) << Globals().gDbName;
    auto chosen = Apartment::Current().transcript().OfKind("open_file");
    // Cancelled and accepted choices are both recorded. The ASSERT stops here on a wrong count,
    // before the records are indexed.
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0]->Find("title")->ToString(), "Specify ACT! Database");
    EXPECT_EQ(chosen[0]->Find("answer")->ToString(), "");
  });
}

// The ODBC modes cannot be reached from the opening state by a person; the
// test opens the form with the data-source list shown, as the scripted
// tests set those states, and then works the real lists.
TEST_F(FormsOnWindows, ConnectionDialogListsSwitchBetweenTheOdbcAndActModes) {
  OnComponentThread([&] {
    // The test puts its own form into the slot and relies on ShowConnectionDialog showing the one
    // it finds there, with the states set below.
    auto form = std::make_shared<forms::OdbcLogonForm>();
    Globals().frmODBCLogon = form;
    // Needed before each of the two showings, because closing the form unloads it and its prepared
    // states go with it. Load comes first, so that it cannot undo the settings. "Sales DSN" is
    // added behind "(None)" and so gets index 1.
    auto open_with_data_sources = [&] {
      form->Load();
      form->control("cboDSNList").visible = true;
      form->control("lblStep3", 1).visible = true;
      form->control("cboDSNList").AddItem("Sales DSN");
    };
    ShownForm dialog{L"Connection Details ACT!", &Globals().frmODBCLogon};
    open_with_data_sources();
    {
      // The braces end this script's life before the next one is made.
      DesktopScript script({
          [&] { return dialog.Appeared(); },
          [&] {
            // Choosing no data source has to enable the driver list first; a disabled list would
            // not take the pick that follows.
            PickItem(dialog["cboDSNList"], 0);  // "(None)": a driver and server of one's own
            EXPECT_TRUE(IsWindowEnabled(dialog["cboDrivers"]));
            PickItem(dialog["cboDrivers"], 3);  // "Line50 FC "
            TypeInto(dialog["txtUID"], L"clerk");
            return true;
          },
          [&] { return Click(dialog["cmdOK"]), true; },
      });
      forms::ShowConnectionDialog();
      ExpectScriptDone(script);
      // With an ODBC driver, gDbName holds a whole connection string. The driver's trailing blank
      // is kept, and boxes left empty still give their keys, as in "Server=;".
      EXPECT_EQ(Globals().gDbName, "Driver=Line50 FC ;Server=;UID=clerk;PWD=;");
      // The user name went into the connection string, so the separate ACT! user stays empty.
      EXPECT_EQ(Globals().gActUser, "");
    }
    open_with_data_sources();
    {
      DesktopScript script({
          [&] { return dialog.Appeared(); },
          [&] {
            PickItem(dialog["cboDSNList"], 1);  // "Sales DSN"
            // A data source brings its own driver, so the driver list is closed to the user and
            // keeps showing ACT.
            EXPECT_FALSE(IsWindowEnabled(dialog["cboDrivers"]));
            TypeInto(dialog["txtDatabase"], L"a.dbf");
            return true;
          },
          [&] { return Click(dialog["cmdOK"]), true; },
      });
      forms::ShowConnectionDialog();
      ExpectScriptDone(script);
      EXPECT_EQ(Globals().gDbName, "a.dbf") << "the driver ACT still decides";
    }
  });
}

// One row of the table below: what the user does, the button that ends the dialog, and the two
// globals expected afterwards.
struct DateScenario {
  const char* name;
  std::function<void(ShownForm&)> act;  // before OK or Cancel
  bool cancel;
  const char* start;
  const char* end;
};

// Imitates the notification a date picker gives its parent when its calendar closes, without
// changing the date. It is sent and not posted because the header lives on this function's stack
// and must be read before it returns.
void CloseUp(HWND picker) {
  NMHDR header{picker, static_cast<UINT_PTR>(GetDlgCtrlID(picker)), static_cast<UINT>(DTN_CLOSEUP)};
  SendMessageW(GetParent(picker), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// The rules behind the table: while the box is ticked the start is "ALL", and the end changes only
// if a date was picked for it. At once OK thus gives "ALL" and the old 1/9/2003, while picking
// just 3/5/2026 as start gives today, 3/20/2026, as end.
TEST_F(FormsOnWindows, DateRangeDialogLeavesTheRangesUsersKnow) {
  // The clock says 3/20/2026; the thread held 1/2/2003 .. 1/9/2003 before.
  const DateScenario scenarios[] = {
      {"OK at once", [](ShownForm&) {}, false, "ALL", "1/9/2003"},
      {"an end date alone leaves the marker", [](ShownForm& d) { PickDate(d["DTPicker2"], 2026, 3, 25); }, false, "ALL",
       "3/25/2026"},
      {"a start date alone ends today", [](ShownForm& d) { PickDate(d["DTPicker1"], 2026, 3, 5); }, false, "3/5/2026",
       "3/20/2026"},
      {"both dates",
       [](ShownForm& d) {
         PickDate(d["DTPicker1"], 2026, 3, 1);
         PickDate(d["DTPicker2"], 2026, 3, 31);
       },
       false, "3/1/2026", "3/31/2026"},
      {"dates, then All Dates again",
       [](ShownForm& d) {
         // Two picks clear the box and the click ticks it again. The start goes back to "ALL", but
         // the picked end, 3/31/2026, stays.
         PickDate(d["DTPicker1"], 2026, 3, 1);
         PickDate(d["DTPicker2"], 2026, 3, 31);
         EXPECT_EQ(SendMessageW(d["Check1"], BM_GETCHECK, 0, 0), BST_UNCHECKED) << "a picked date clears the box";
         Click(d["Check1"]);
       },
       false, "ALL", "3/31/2026"},
      {"Escape does nothing without a cancel button", [](ShownForm& d) { PressKey(d["DTPicker1"], VK_ESCAPE); }, false,
       "ALL", "1/9/2003"},
      {"a click on the start picker takes its date as shown", [](ShownForm& d) { CloseUp(d["DTPicker1"]); }, false,
       "3/20/2026", "3/20/2026"},
      {"Cancel empties both", [](ShownForm& d) { PickDate(d["DTPicker1"], 2026, 3, 1); }, true, "", ""},
  };
  OnComponentThread([&] {
    // Fixes "today" for all the scenarios; without it the rows that expect 3/20/2026 would hold on
    // one day only.
    automation::ScopedClockOverride clock(automation::MakeDate(2026, 3, 20, 10, 0, 0));
    for (const DateScenario& scenario : scenarios) {
      SCOPED_TRACE(scenario.name);
      // Set again for each scenario, since the one before has overwritten both. The old end date
      // has to be known to see whether OK kept it.
      Globals().gStartDate = "1/2/2003";
      Globals().gEndDate = "1/9/2003";
      ShownForm dialog{L"Date Range", &Globals().Dialog};
      DesktopScript script({
          [&] { return dialog.Appeared(); },
          [&] {
            // Each showing has to start with All Dates ticked, even after a scenario that cleared
            // it.
            EXPECT_EQ(SendMessageW(dialog["Check1"], BM_GETCHECK, 0, 0), BST_CHECKED);
            scenario.act(dialog);
            return true;
          },
          Settle(&scenario == &scenarios[3] ? 30 : 0),
          [&] {
            // Picks out "both dates", the fourth row, by its address, which works because the loop
            // goes by reference. A row put in above it would move the picture to another scenario.
            if (&scenario == &scenarios[3]) SaveScreenshot(dialog.window, "Dialog");
            return Click(dialog[scenario.cancel ? "CancelButton" : "OKButton"]), true;
          },
      });
      forms::ShowDateRangeDialog();
      ExpectScriptDone(script);
      EXPECT_FALSE(Globals().Dialog->loaded());
      // After Cancel both are empty, not back at their earlier values: an empty start is how a
      // caller can tell Cancel from "ALL".
      EXPECT_EQ(Globals().gStartDate, scenario.start);
      EXPECT_EQ(Globals().gEndDate, scenario.end);
    }
  });
}

// Reads the order from the window itself and compares it with the form's control list, so the
// expected names do not depend on fixed ids.
TEST_F(FormsOnWindows, TabGoesThroughTheControlsInTheirTabIndexOrder) {
  OnComponentThread([&] {
    ShownForm dialog{L"Date Range", &Globals().Dialog};
    std::vector<int> ids;
    DesktopScript script({
        [&] { return dialog.Appeared(); },
        [&] {
          HWND at = GetFocus();
          // Notes the id before moving on, so the control with the first focus leads the list.
          // Windows' own function finds the next stop, passing over controls that are hidden or
          // disabled.
          for (int i = 0; i < 5; ++i, at = GetNextDlgTabItem(dialog.window, at, FALSE)) ids.push_back(GetDlgCtrlID(at));
          return Click(dialog["OKButton"]), true;
        },
    });
    forms::ShowDateRangeDialog();
    ExpectScriptDone(script);
    const Form& form = *Globals().Dialog;
    // A control's id is its place in the form's list added to kFirstControlId: the third control
    // has kFirstControlId + 2. The subtraction is valid because control() returns a reference into
    // that same array.
    auto id_of = [&](std::string_view name) {
      return automation::com::FormWindow::kFirstControlId +
             static_cast<int>(&form.control(name) - form.controls().data());
    };
    EXPECT_EQ(ids, (std::vector<int>{id_of("OKButton"), id_of("CancelButton"), id_of("DTPicker2"), id_of("DTPicker1"),
                                     id_of("Check1")}));
  });
}

TEST_F(FormsOnWindows, DetailViewStaysOpenAndAClickedNodeGoesToTheClipboard) {
  OnComponentThread([&] {
    // The view is opened without the connection dialog before it, so the test supplies the logon
    // that the dialog would have stored.
    Globals().gActUser = "clerk";
    Globals().gActPassword = "s3cret";
    Globals().gActValidated = true;
    forms::ShowDetailViewModeless();  // returns at once: the window stays open
    ShownForm view{L"Korvane (ACT!) Detail View", &Globals().Form1};
    // Asked directly and not as a script step: the window has to exist when the modeless call
    // returns.
    ASSERT_TRUE(view.Appeared());
    EXPECT_TRUE(Globals().Form1->loaded());
    // Four nodes: "Product/Item" and the three products of the fake's ListTable.
    EXPECT_EQ(SendMessageW(view["TreeView1"], TVM_GETCOUNT, 0, 0), 4);
    // Set by the last step, whose assignment is also its answer, so the script ends only when the
    // window has gone.
    bool closed = false;
    // Passes on whether the node was found and clicked. The accented name also shows that the text
    // survives the way from UTF-8 into the tree and on to the clipboard.
    DesktopScript script({
        [&] { return ClickTreeNode(view["TreeView1"], L"Crème Espresso Machine"); },
        [&] {
          EXPECT_EQ(ClipboardText(), L"Crème Espresso Machine");
          return true;
        },
        Settle(),
        [&] {
          SaveScreenshot(view.window, "Form1");
          // A heading is copied like a product, replacing what the clipboard held.
          return ClickTreeNode(view["TreeView1"], L"Product/Item");
        },
        [&] {
          EXPECT_EQ(ClipboardText(), L"Product/Item");
          return PostMessageW(view.window, WM_CLOSE, 0, 0), true;
        },
        [&] { return closed = !IsWindow(view.window); },
    });
    // The host's own loop, letting pending messages run as it goes.
    while (!script.finished()) {
      // No modal call runs the messages here, so the test has to. WaitMessage sleeps until
      // something new arrives, which keeps the loop from spinning, and DoEvents then handles it.
      // Both must run on the thread that owns the window.
      WaitMessage();
      Apartment::Current().ui().DoEvents();
    }
    ExpectScriptDone(script);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Globals().Form1->loaded());
  });
}

TEST_F(FormsOnWindows, MessageBoxesShowTheTextTitleAndButtonsAndReturnTheOneClicked) {
  OnComponentThread([&] {
    automation::UserInterface& ui = Apartment::Current().ui();
    struct Box {
      // Differs from `title` when that is empty: the box then shows "Tagwright".
      const wchar_t* shown_title;
      std::string title;
      int32_t style;
      int button;
      automation::MsgBoxResult expected;
    };
    const Box boxes[] = {
        {L"Accounts", "Accounts", automation::msgbox::kYesNo | 32, IDNO, automation::MsgBoxResult::kNo},
        {L"Tagwright", "", automation::msgbox::kOkOnly, IDOK, automation::MsgBoxResult::kOk},
    };
    for (const Box& box : boxes) {
      SCOPED_TRACE(box.title);
      HWND shown = nullptr;
      DesktopScript script({
          [&] { return (shown = FindThreadWindow(box.shown_title, L"#32770")) != nullptr; },
          [&] {
            EXPECT_NE(StaticTexts(shown).find(L"Replace the list of accounts for Mülheim?"), std::wstring::npos)
                << StaticTexts(shown).size();
            return Click(GetDlgItem(shown, box.button)), true;
          },
      });
      // Returns after the script's click, with the button's Windows id turned into the runtime's
      // own result, such as IDNO into kNo.
      EXPECT_EQ(ui.MessageBox("Replace the list of accounts for Mülheim?", box.style, box.title), box.expected);
      ExpectScriptDone(script);
    }
    auto recorded = Apartment::Current().transcript().OfKind("message_box");
    // Both boxes were shown on this one thread, so its transcript holds two records in the order
    // shown.
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0]->Find("answer")->ToString(), "No");
  });
}

// A form whose button's handler fails, as a handler fails on a refused
// sheet name or a lost database.
class FailingForm : public Form {
 public:
  FailingForm() : Form("frmFailing", "Failing Form", 3000, 1800) {
    Add(automation::MakeControl(automation::ControlKind::kCommandButton, "cmdFail", "Fail", 240, 240, 1215, 375, 0));
  }

 protected:
  void OnEvent(const automation::Control& control, automation::FormEvent event) override {
    // Other events pass without an error, so the form can load, show and close normally, and only
    // the click fails.
    if (control.name == "cmdFail" && event == automation::FormEvent::kClick) {
      automation::Raise(automation::vberr::kApplicationDefined, "Test", "Sheet name refused");
    }
  }
};

// Checks both sides of a failure in a modal form: the error has to reach the caller of ShowModal,
// and the window and its hold on the owner have to be gone by then.
TEST_F(FormsOnWindows, AModalFormDisablesItsOwnerAndAFailingHandlerClosesItAndPassesThrough) {
  OnComponentThread([&] {
    // Office's window, active when the form opens.
    HWND office = CreateWindowExW(0, L"STATIC", L"Office", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                  nullptr, nullptr, nullptr);
    // The form takes the thread's active window as its owner, so this has to come before
    // ShowModal.
    SetActiveWindow(office);
    // Declared as a pointer to Form because ShownForm takes the address of exactly that type; the
    // address of a pointer to FailingForm would not convert.
    std::shared_ptr<Form> form = std::make_shared<FailingForm>();
    ShownForm shown{L"Failing Form", &form};
    DesktopScript script({
        [&] { return shown.Appeared(); },
        [&] {
          EXPECT_EQ(GetWindow(shown.window, GW_OWNER), office);
          EXPECT_FALSE(IsWindowEnabled(office)) << "Office waits for the form";
          return Click(shown["cmdFail"]), true;
        },
    });
    try {
      // The handler runs inside this call's message loop, so its error comes out here. Reaching
      // the next line means that it was swallowed.
      Apartment::Current().ui().ShowModal(*form);
      ADD_FAILURE() << "the handler's error did not pass through";
    } catch (const automation::AutomationError& error) {
      EXPECT_EQ(error.number(), 1004);
      EXPECT_EQ(error.description(), "Sheet name refused");
    }
    ExpectScriptDone(script);
    EXPECT_EQ(FindThreadWindow(L"Failing Form", L"TagwrightForm"), nullptr);
    // An owner left disabled would lock the user out of Office after the error.
    EXPECT_TRUE(IsWindowEnabled(office));
    // Windows lets only the thread that created a window destroy it, so this cannot wait for the
    // fixture's TearDown.
    DestroyWindow(office);
  });
}

// The counterpart of the modal case: ShowModeless has already returned, so no caller is left to
// catch the error and the user has to be told.
TEST_F(FormsOnWindows, AFailingHandlerOfAModelessFormIsShownInAMessageBoxAndTheFormStaysOpen) {
  OnComponentThread([&] {
    std::shared_ptr<Form> form = std::make_shared<FailingForm>();
    Apartment::Current().ui().ShowModeless(*form);
    ShownForm shown{L"Failing Form", &form};
    ASSERT_TRUE(shown.Appeared());
    HWND box = nullptr;
    // Clicking and finding the box are separate steps, so the search can be repeated until the box
    // is up.
    DesktopScript script({
        [&] { return Click(shown["cmdFail"]), true; },
        [&] { return (box = FindThreadWindow(L"Tagwright", L"#32770")) != nullptr; },
        [&] {
          EXPECT_NE(StaticTexts(box).find(L"Run-time error '1004':"), std::wstring::npos);
          EXPECT_NE(StaticTexts(box).find(L"Sheet name refused"), std::wstring::npos);
          return Click(GetDlgItem(box, IDOK)), true;
        },
        [&] {
          // The error costs the user only that one click; the form stays usable and is closed by
          // hand in the next step.
          EXPECT_TRUE(IsWindowVisible(shown.window));
          EXPECT_TRUE(form->loaded());
          return PostMessageW(shown.window, WM_CLOSE, 0, 0), true;
        },
        [&] { return !IsWindow(shown.window); },
    });
    // Runs the messages until the last step has seen the window go; the loop ends by the script's
    // state and not by the form's.
    while (!script.finished()) {
      WaitMessage();
      Apartment::Current().ui().DoEvents();
    }
    ExpectScriptDone(script);
    EXPECT_FALSE(form->loaded());
  });
}

}  // namespace
}  // namespace tw::forms_windows
