#include "taglists/list_generators.h"

#include <algorithm>
#include <functional>

#include "act/act_login.h"
#include "automation/apartment.h"
#include "automation/error.h"
#include "component_globals.h"
#include "outside/file_system_object.h"
#include "recognition/list_files.h"
#include "system/component_folder.h"

namespace tw::taglists {

namespace {

using automation::Variant;

constexpr int16_t kReferenceField = 25;
constexpr int16_t kNameField = 26;

void ShowMessage(const std::string& text, std::string_view title) {
  automation::ShowErrorMessage(text, automation::msgbox::kOkOnly, title);
}

// The generators' error handler: any error ends the work and is shown, not
// passed on.
void ReportingErrors(const std::function<void()>& work) {
  try {
    work();
  } catch (const automation::AutomationError& error) {
    ShowMessage(error.source() + "-->" + error.description(), "Error");
  }
}

void WriteLines(const outside::TextStream& stream, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) stream.WriteLine(std::string(line));
}

// The database list with the thread's gDbName, through `fso`.
void WriteDatabaseList(const outside::FileSystemObject& fso) {
  const outside::TextStream stream =
      fso.CreateTextFile(recognition::DatabaseListWrittenPath(system::ComponentFolder()).string(), true);
  WriteLines(stream, recognition::ListFileHead(recognition::ListKind::kDatabase));
  stream.WriteLine(recognition::DatabaseRowLine(Globals().gDbName));
  WriteLines(stream, recognition::ListFileTail());
  stream.Close();
}

struct AmpersandReferences {
  std::vector<std::string> references;
};

std::vector<std::string>& ThreadAmpersandReferences() {
  return automation::Apartment::Current().Local<AmpersandReferences>().references;
}

void NoteAmpersand(const std::string& reference) {
  std::vector<std::string>& noted = ThreadAmpersandReferences();
  if (reference.find('&') == std::string::npos) return;
  if (std::find(noted.begin(), noted.end(), reference) == noted.end()) noted.push_back(reference);
}

// Every contact's row, in the order the set delivers them. Read whole
// before a list file is created: Windows' own file system object empties the
// file at once, so a contact set that fails part-way (a damaged or locked
// database) would otherwise leave a list cut short where the old one was.
std::vector<recognition::AccountRow> ReadAccountRows(const outside::ActRecordSet& contacts) {
  std::vector<recognition::AccountRow> rows;
  for (contacts.MoveFirst(); !contacts.IsEOF(); contacts.MoveNext()) {
    rows.push_back({contacts.Data(kReferenceField).ToString(), contacts.Data(kNameField).ToString()});
  }
  return rows;
}

}  // namespace

const std::vector<std::string>& ReferencesWrittenWithoutAmpersand() { return ThreadAmpersandReferences(); }

void ExportRegCode() {
  ThreadAmpersandReferences().clear();
  ReportingErrors([] {
    Variant name(Globals().gDbName);
    std::optional<outside::ActDatabase> database = act::OpenContactDatabase(name);
    if (!database) return;
    const std::vector<recognition::AccountRow> rows = ReadAccountRows(database->Contact());
    const outside::FileSystemObject fso = outside::FileSystemObject::Create();
    const outside::TextStream accounts =
        fso.CreateTextFile(recognition::AccountListWrittenPath(system::ComponentFolder()).string(), true);
    WriteLines(accounts, recognition::ListFileHead(recognition::ListKind::kAccounts));
    for (const recognition::AccountRow& row : rows) {
      accounts.WriteLine(recognition::AccountRowLine(row));
      NoteAmpersand(row.reference);
    }
    WriteLines(accounts, recognition::ListFileTail());
    accounts.Close();
    WriteDatabaseList(fso);
  });
}

void ExportACTCode() {
  ReportingErrors([] { WriteDatabaseList(outside::FileSystemObject::Create()); });
}

}  // namespace tw::taglists
