// InvokeVerb as Office calls it, against the Word, Excel and Outlook
// stand-ins: which host, whether the document is saved, and what each verb
// then shows, opens or makes visible.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "actions/component_thread.h"
#include "actions/office_hosts.h"
#include "automation/smart_tags.h"
#include "component_globals.h"
#include "platform/act/demo_database.h"
#include "platform/excel/application.h"
#include "platform/excel/excel_stand_in.h"
#include "platform/excel/workbook.h"
#include "platform/word/word_application.h"
#include "recognition/list_files.h"

namespace tw::testing {
namespace {

using automation::ObjectRef;
using Names = std::vector<std::string>;

constexpr const char* kSaveMessage = "Please Save WorkBook Before Proceding !";
constexpr const char* kOtherHostMessage = "Cannot Attach From This Document !";
// A company of the demo contact database.
constexpr const char* kTagText = "Acme Ltd";

enum class Host {
  kWordSaved,
  kWordUnsaved,
  kExcelSaved,
  kExcelUnsaved,
  kOther,      // a Word document, but the host gives another application name
  kBothNames,  // a saved Word document; the name holds Excel's and Word's
};

const char* HostName(Host host) {
  switch (host) {
    case Host::kWordSaved: return "saved Word document";
    case Host::kWordUnsaved: return "unsaved Word document";
    case Host::kExcelSaved: return "saved Excel workbook";
    case Host::kExcelUnsaved: return "unsaved Excel workbook";
    case Host::kOther: return "other host";
    case Host::kBothNames: return "name with both applications";
  }
  return "";
}

class InvokeVerbTest : public ComponentThreadTest {
 protected:
  // The verbs' procedures find the tag's contact in a database of their own.
  InvokeVerbTest() { platform::act::CreateDemoDatabase(contacts, platform::act::DemoUsers::kSingleUser); }

  OfficeHost Open(Host host) const {
    switch (host) {
      case Host::kWordSaved: return WordHost(kTagText, scratch.path() / "Quote.doc");
      case Host::kWordUnsaved: return WordHost(kTagText, std::nullopt);
      case Host::kExcelSaved: return ExcelHost(kTagText, scratch.path() / "Prices.xlsx");
      case Host::kExcelUnsaved: return ExcelHost(kTagText, std::nullopt);
      case Host::kOther: {
        OfficeHost other = WordHost(kTagText, scratch.path() / "Quote.doc");
        other.application_name = "PowerPoint.Application.10";
        return other;
      }
      case Host::kBothNames: {
        OfficeHost both = WordHost(kTagText, scratch.path() / "Quote.doc");
        both.application_name = "Excel.Application.10 Word.Application.10";
        return both;
      }
    }
    return {};
  }

  // Invokes `verb` as Office does; the error number it raised, or 0.
  int32_t Invoke(const OfficeHost& host, int32_t verb) const {
    auto action = NewAction();
    const ObjectRef properties = std::make_shared<automation::SmartTagPropertyBag>();
    try {
      action->InvokeVerb(verb, host.application_name, host.target, properties, kTagText,
                         "<brisklet xmlns=\"my-company-com\">Acme Ltd</brisklet>");
    } catch (const automation::AutomationError& error) {
      return error.number();
    }
    return 0;
  }

  std::filesystem::path contacts = scratch.path() / "Contacts.dbf";
};

struct VerbCase {
  Host host;
  int32_t verb;
  // What the dispatcher did and the procedure it called shows, in order
  // (see DispatchEvents).
  Names events;
  int32_t error = 0;
};

constexpr const char* kExcelShown = "Excel visible";
constexpr const char* kWordShown = "Word visible";
constexpr const char* kWorkbookAdded = "workbook added";
constexpr const char* kJournalled = "journal entry";
constexpr const char* kDatabaseOpened = "ACT! database opened";

// The thread's transcript as the dispatcher's steps show in it: workbooks
// added, applications made visible, its own messages by their prompt, and
// the procedures' traces (a journal entry, the ACT! database opened). What
// the contact procedures write or say is theirs and left out.
Names DispatchEvents() {
  Names events;
  for (const automation::TranscriptEvent& event : automation::Apartment::Current().transcript().events()) {
    if (event.kind == "workbook_added") events.push_back(kWorkbookAdded);
    if (event.kind == "visible") events.push_back(event.Find("value")->ToBoolean() ? kExcelShown : "Excel hidden");
    if (event.kind == "word_visible") events.push_back(event.Find("visible")->ToBoolean() ? kWordShown : "Word hidden");
    if (event.kind == "journal_entry") events.push_back(kJournalled);
    if (event.kind == "act_open") events.push_back(kDatabaseOpened);
    if (event.kind == "message_box") {
      const std::string prompt = event.Find("prompt")->ToString();
      if (prompt == kSaveMessage || prompt == kOtherHostMessage) events.push_back(prompt);
    }
  }
  return events;
}

TEST_F(InvokeVerbTest, WhatEachVerbDoesInEachHost) {
  const Names kNothing;
  const VerbCase cases[] = {
      // Link to Contact: only a saved document or workbook goes to the journal.
      {Host::kWordUnsaved, 1, {kSaveMessage}},
      {Host::kWordSaved, 1, {kJournalled, kWordShown}},
      {Host::kExcelUnsaved, 1, {kSaveMessage}},
      {Host::kExcelSaved, 1, {kJournalled, kExcelShown}},
      {Host::kBothNames, 1, {kJournalled, kWordShown}},
      {Host::kOther, 1, {kOtherHostMessage}},
      // Verbs that work on Excel: the host's own, or for Word a new workbook
      // shown before anything else happens.
      {Host::kExcelUnsaved, 5, {kSaveMessage}},
      {Host::kExcelUnsaved, 6, {kSaveMessage}},
      {Host::kExcelUnsaved, 4, {kDatabaseOpened, kExcelShown}},
      {Host::kExcelUnsaved, 8, {kDatabaseOpened, kExcelShown}},
      {Host::kExcelSaved, 5, {kDatabaseOpened, kExcelShown}},
      {Host::kExcelSaved, 6, {kDatabaseOpened, kExcelShown}},
      {Host::kWordSaved, 4, {kWorkbookAdded, kExcelShown, kDatabaseOpened, kExcelShown}},
      {Host::kWordUnsaved, 8, {kWorkbookAdded, kExcelShown, kDatabaseOpened, kExcelShown}},
      {Host::kBothNames, 8, {kWorkbookAdded, kExcelShown, kDatabaseOpened, kExcelShown}},
      {Host::kWordSaved, 5, {kWorkbookAdded, kExcelShown, kSaveMessage}},
      {Host::kWordSaved, 6, {kWorkbookAdded, kExcelShown, kSaveMessage}},
      {Host::kOther, 4, kNothing, automation::vberr::kTypeMismatch},
      {Host::kOther, 5, kNothing, automation::vberr::kTypeMismatch},
      {Host::kOther, 6, kNothing, automation::vberr::kTypeMismatch},
      {Host::kOther, 8, kNothing, automation::vberr::kTypeMismatch},
      // The web site and the look-up work in the browser and in ACT!: no
      // Office application is made visible.
      {Host::kWordSaved, 7, {kDatabaseOpened}},
      {Host::kExcelSaved, 7, {kDatabaseOpened}},
      {Host::kWordSaved, 9, {kDatabaseOpened}},
      {Host::kExcelUnsaved, 9, {kDatabaseOpened}},
      // Verbs that do nothing.
      {Host::kWordSaved, 3, kNothing},
      {Host::kExcelUnsaved, 3, kNothing},
      {Host::kOther, 3, kNothing},
      {Host::kWordSaved, 0, kNothing},
      {Host::kExcelSaved, 0, kNothing},
      {Host::kWordSaved, 10, kNothing},
      {Host::kExcelUnsaved, 10, kNothing},
      {Host::kOther, -1, kNothing},
      {Host::kWordSaved, INT_MAX, kNothing},
  };
  for (const VerbCase& c : cases) {
    SCOPED_TRACE(std::string(HostName(c.host)) + ", verb " + std::to_string(c.verb));
    InApartment([&] {
      Globals().gDbName = contacts.string();
      const OfficeHost host = Open(c.host);
      transcript().Clear();
      EXPECT_EQ(Invoke(host, c.verb), c.error);
      EXPECT_EQ(DispatchEvents(), c.events) << ::testing::PrintToString(EventKinds());
    });
  }
}

TEST_F(InvokeVerbTest, LinkToContactJournalsTheSavedWordDocumentThenShowsWord) {
  InApartment([&] {
    Globals().gDbName = contacts.string();
    const OfficeHost host = Open(Host::kWordSaved);
    ASSERT_EQ(Invoke(host, 1), 0);
    const auto entries = transcript().OfKind("journal_entry");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->Find("subject")->ToString(), "Quote.doc");
    EXPECT_EQ(entries[0]->Find("type")->ToString(), "Microsoft Word");
    EXPECT_EQ(entries[0]->Find("attachments")->ToString(), (scratch.path() / "Quote.doc").string());
    EXPECT_TRUE(std::filesystem::exists(entries[0]->Find("file")->ToString()));
    EXPECT_TRUE(std::static_pointer_cast<platform::word::Application>(host.application)->visible());
  });
}

TEST_F(InvokeVerbTest, AnUnsavedDocumentIsNeitherJournalledNorShown) {
  InApartment([&] {
    Globals().gDbName = contacts.string();
    const OfficeHost host = Open(Host::kWordUnsaved);
    ASSERT_EQ(Invoke(host, 1), 0);
    EXPECT_FALSE(std::static_pointer_cast<platform::word::Application>(host.application)->visible());
    EXPECT_FALSE(std::filesystem::exists(home / "Journal"));
  });
}

TEST_F(InvokeVerbTest, ContactDetailsInWordOpensANewWorkbookInAVisibleExcel) {
  InApartment([&] {
    Globals().gDbName = contacts.string();
    const OfficeHost host = Open(Host::kWordSaved);
    ASSERT_EQ(Invoke(host, 8), 0);
    const auto excel = platform::excel::RunningApplication();
    EXPECT_EQ(excel->workbooks().size(), 1u);
    EXPECT_TRUE(excel->visible());
    EXPECT_FALSE(std::static_pointer_cast<platform::word::Application>(host.application)->visible())
        << "Excel is the working application, not Word";
  });
}

TEST_F(InvokeVerbTest, SalesFromWordShowExcelsNewWorkbookBeforeAskingForSaving) {
  InApartment([&] {
    Globals().gDbName = contacts.string();
    const OfficeHost host = Open(Host::kWordSaved);
    ASSERT_EQ(Invoke(host, 6), 0);
    const auto excel = platform::excel::RunningApplication();
    ASSERT_EQ(excel->workbooks().size(), 1u);
    EXPECT_EQ(excel->workbooks()[0]->path(), "");
    EXPECT_TRUE(excel->visible());
  });
}

TEST_F(InvokeVerbTest, AHostWhoseApplicationIsNotExcelFailsBeforeAnyProcedure) {
  InApartment([&] {
    Globals().gDbName = contacts.string();
    const OfficeHost host = Open(Host::kOther);
    auto action = NewAction();
    const automation::AutomationError error =
        ErrorRaisedBy([&] { action->InvokeVerb(8, host.application_name, host.target, nullptr, kTagText, ""); });
    EXPECT_EQ(error.number(), automation::vberr::kTypeMismatch);
    EXPECT_NE(error.description().find("Excel"), std::string::npos) << error.description();
    EXPECT_TRUE(platform::excel::RunningApplication()->workbooks().empty()) << "no Excel was started";
  });
}

// The dispatcher passes gDbName itself as dbName. When the connection
// dialog, shown by the log-on inside a procedure, names another database,
// gDbName holds it afterwards: the procedure never assigned dbName, so there
// is nothing of its own to write back.
TEST_F(InvokeVerbTest, ADatabaseChosenAtLogOnDuringAVerbIsKept) {
  const auto shared = scratch.path() / "Shared.dbf";
  const auto chosen = scratch.path() / "Chosen.dbf";
  platform::act::CreateDemoDatabase(shared, platform::act::DemoUsers::kMultiUser);
  InApartment([&] {
    Globals().gDbName = shared.string();
    ui->QueueFormInput("frmODBCLogon", {{automation::FormAction::kType, "txtDatabase", -1, chosen.string()},
                                        {automation::FormAction::kType, "txtUID", -1, "Chris Morgan"},
                                        {automation::FormAction::kType, "txtPWD", -1, "Morgan-Demo-1"},
                                        {automation::FormAction::kClick, "cmdOK", -1, ""}});
    ASSERT_EQ(Invoke(Open(Host::kExcelSaved), 8), 0);
    EXPECT_TRUE(ui->AllInputUsed()) << "the log-on showed the dialog";
    EXPECT_EQ(Globals().gActUser, "Chris Morgan");
    EXPECT_EQ(Globals().gDbName, chosen.string());
  });
}

// "Generate Tags From ACT!": the connection dialog, then the account list
// from the database gDbName names when the dialog has closed, whichever
// button closed it.
class GenerateTagsTest : public InvokeVerbTest {
 protected:
  GenerateTagsTest() { platform::act::CreateDemoDatabase(typed, platform::act::DemoUsers::kSingleUser); }

  // Runs verb 2 with `steps` as the user's input into the dialog; gDbName
  // names `contacts` before.
  void Generate(std::vector<automation::FormStep> steps) {
    InApartment([&] {
      Globals().gDbName = contacts.string();
      ui->QueueFormInput("frmODBCLogon", std::move(steps));
      EXPECT_EQ(Invoke(Open(Host::kWordSaved), 2), 0);
      EXPECT_TRUE(ui->AllInputUsed());
      const auto forms = transcript().OfKind("form");
      ASSERT_EQ(forms.size(), 1u);
      EXPECT_EQ(forms[0]->Find("name")->ToString(), "frmODBCLogon");
      EXPECT_EQ(MessagePrompts(), Names{}) << "the generator reported no error";
      db_name_after = Globals().gDbName;
    });
  }

  std::string WrittenDatabaseList() const { return ReadBytes(recognition::DatabaseListWrittenPath(home)); }

  std::filesystem::path typed = scratch.path() / "Typed.dbf";
  std::string db_name_after;
};

TEST_F(GenerateTagsTest, CancellingTheDialogStillGeneratesFromTheKnownDatabase) {
  Generate({{automation::FormAction::kClick, "cmdCancel", -1, ""}});
  EXPECT_EQ(db_name_after, contacts.string());
  EXPECT_TRUE(std::filesystem::exists(recognition::AccountListWrittenPath(home)));
  EXPECT_NE(WrittenDatabaseList().find(contacts.string()), std::string::npos) << WrittenDatabaseList();
}

TEST_F(GenerateTagsTest, ConfirmingTheDialogGeneratesFromTheDatabaseTyped) {
  Generate({{automation::FormAction::kType, "txtDatabase", -1, typed.string()},
            {automation::FormAction::kClick, "cmdOK", -1, ""}});
  EXPECT_EQ(db_name_after, typed.string());
  EXPECT_TRUE(std::filesystem::exists(recognition::AccountListWrittenPath(home)));
  EXPECT_NE(WrittenDatabaseList().find(typed.string()), std::string::npos) << WrittenDatabaseList();
}

}  // namespace
}  // namespace tw::testing
