#include "platform/excel/pivot_cache.h"

#include "automation/connection_secrets.h"
#include "automation/error.h"
#include "automation/unicode.h"
#include "platform/excel/excel_error.h"
#include "platform/excel/excel_transcript.h"
#include "platform/excel/odbc_query.h"
#include "platform/excel/pivot_table.h"
#include "platform/excel/range.h"
#include "platform/excel/workbook.h"
#include "platform/excel/worksheet.h"

namespace tw::platform::excel {

using automation::CallArgs;
using automation::ObjectRef;
using automation::Variant;

namespace {

constexpr std::string_view kOdbcPrefix = "odbc;";

// TableDestination: a Range, or an address text ("A3", "Sheet2!A3") on the
// active sheet or the named sheet of the workbook.
std::shared_ptr<Range> DestinationOf(const Variant& destination, Workbook& book) {
  if (destination.IsObject()) {
    auto range = std::dynamic_pointer_cast<Range>(destination.ToObject());
    if (range && range->sheet()->workbook().get() == &book) return range;
  } else if (destination.IsString()) {
    std::string text = destination.StringRef();
    std::shared_ptr<Worksheet> sheet = book.active_sheet();
    if (size_t bang = text.rfind('!'); bang != std::string::npos) {
      std::string sheet_name = text.substr(0, bang);
      if (sheet_name.size() >= 2 && sheet_name.front() == '\'' && sheet_name.back() == '\'') {
        sheet_name = sheet_name.substr(1, sheet_name.size() - 2);
      }
      sheet = book.FindSheet(sheet_name);
      text = text.substr(bang + 1);
    }
    auto rect = ParseAddress(text);
    if (sheet && rect) return sheet->MakeRange(*rect);
  }
  RaiseMethodFailed("CreatePivotTable", "PivotCache");
}

// Why the cache cannot run its query, or empty when it can.
std::string QueryFault(const std::string& connection, int32_t command_type, const std::string& command_text) {
  const std::string prefix = automation::LowercaseSimple(std::string_view(connection).substr(0, kOdbcPrefix.size()));
  if (prefix != kOdbcPrefix) return "the connection is not an ODBC connection (\"ODBC;\" and a connection string)";
  if (command_type != kCommandSql) return "the command type is " + std::to_string(command_type) + ", not SQL (2)";
  if (command_text.empty()) return "there is no SQL text";
  return {};
}

}  // namespace

std::shared_ptr<PivotTable> PivotCache::CreatePivotTable(const Variant& destination, std::string name) {
  // What Excel refuses here goes back as error 1004, which a caller may well
  // skip without a word; the transcript keeps what was refused and why.
  try {
    return Create(destination, std::move(name));
  } catch (const automation::AutomationError& error) {
    auto& event = RecordEvent("pivot_step_refused");
    event.fields.emplace_back("step", Variant("CreatePivotTable"));
    event.fields.emplace_back("connection", Variant(automation::MaskConnectionSecrets(connection_)));
    event.fields.emplace_back("sql", Variant(MaskPasswords(command_text_, connection_)));
    event.fields.emplace_back("number", Variant(error.number()));
    const std::string fault = QueryFault(connection_, command_type_, command_text_);
    event.fields.emplace_back("reason", Variant(MaskPasswords(fault.empty() ? error.description() : fault, connection_)));
    throw;
  }
}

std::shared_ptr<PivotTable> PivotCache::Create(const Variant& destination, std::string name) {
  auto book = workbook_.lock();
  if (!book) RaiseMethodFailed("CreatePivotTable", "PivotCache");
  if (!QueryFault(connection_, command_type_, command_text_).empty()) {
    RaiseMethodFailed("CreatePivotTable", "PivotCache");
  }
  auto target = DestinationOf(destination, *book);
  auto sheet = target->sheet();
  if (name.empty()) {
    do {
      name = book->NextPivotTableName();
    } while (sheet->FindPivotTable(name));
  } else if (sheet->FindPivotTable(name)) {
    RaiseExcel("A PivotTable report named '" + name + "' already exists on this sheet.");
  }
  std::string odbc_connection = connection_.substr(kOdbcPrefix.size());
  auto result = std::make_shared<QueryResult>(RunOdbcQuery(odbc_connection, command_text_));
  if (result->columns.empty()) RaiseExcel("The query did not run, or the database table could not be opened.");
  record_count_ = static_cast<int32_t>(result->rows.size());
  CellRect anchor = CellRect::Cell(target->rect().top, target->rect().left);
  auto table = PivotTable::Create(std::weak_ptr<Worksheet>(sheet), name, anchor, result);
  sheet->AddPivotTable(table);
  sheet->MarkChanged();

  auto& event = RecordSheetEvent("pivot_table_created", *sheet);
  event.fields.emplace_back("name", Variant(name));
  event.fields.emplace_back("destination", Variant(FormatAddress(anchor)));
  event.fields.emplace_back("connection", Variant(automation::MaskConnectionSecrets(connection_)));
  event.fields.emplace_back("sql", Variant(MaskPasswords(command_text_, odbc_connection)));
  event.fields.emplace_back("rows", Variant(record_count_));
  event.fields.emplace_back("fields", Variant(static_cast<int32_t>(result->columns.size())));
  return table;
}

const automation::MemberTable<PivotCache>& PivotCache::Members() {
  static const automation::MemberTable<PivotCache> table = [] {
    automation::MemberTable<PivotCache> t;
    t.Property(
        "Connection", [](PivotCache& c, const CallArgs&) { return Variant(c.connection_); },
        [](PivotCache& c, const CallArgs&, const Variant& value) { c.connection_ = value.ToString(); });
    t.Property(
        "CommandType", [](PivotCache& c, const CallArgs&) { return Variant(c.command_type_); },
        [](PivotCache& c, const CallArgs&, const Variant& value) { c.command_type_ = value.ToLong(); });
    auto get_text = [](PivotCache& c, const CallArgs&) { return Variant(c.command_text_); };
    auto put_text = [](PivotCache& c, const CallArgs&, const Variant& value) { c.command_text_ = value.ToString(); };
    t.Property("CommandText", get_text, put_text);
    t.Property("Sql", get_text, put_text);
    t.Property("SourceType", [](PivotCache&, const CallArgs&) { return Variant(kSourceExternal); });
    t.Property("RecordCount", [](PivotCache& c, const CallArgs&) { return Variant(c.record_count_); });
    t.Method(
        "CreatePivotTable", {"TableDestination", "TableName", "ReadData", "DefaultVersion"},
        [](PivotCache& c, const CallArgs& a) {
          std::string name = a.Has(1) ? a[1].ToString() : std::string();
          return Variant(ObjectRef(c.CreatePivotTable(a[0], name)));
        },
        1);
    return t;
  }();
  return table;
}

std::shared_ptr<PivotCache> PivotCaches::Item(const Variant& index) const {
  auto& caches = workbook_->pivot_caches();
  int32_t position = index.ToLong();
  if (position < 1 || static_cast<size_t>(position) > caches.size()) RaiseUnableToGet("Item", "PivotCaches");
  return caches[static_cast<size_t>(position) - 1];
}

const automation::MemberTable<PivotCaches>& PivotCaches::Members() {
  static const automation::MemberTable<PivotCaches> table = [] {
    automation::MemberTable<PivotCaches> t;
    t.Property("Count", [](PivotCaches& p, const CallArgs&) {
      return Variant(static_cast<int32_t>(p.workbook_->pivot_caches().size()));
    });
    t.Method("Item", {"Index"}, [](PivotCaches& p, const CallArgs& a) { return Variant(ObjectRef(p.Item(a[0]))); });
    // Only external data feeds the caches here; a range source is refused.
    t.Method(
        "Add", {"SourceType", "SourceData", "Version"},
        [](PivotCaches& p, const CallArgs& a) {
          if (a[0].ToLong() != kSourceExternal) RaiseMethodFailed("Add", "PivotCaches");
          auto cache = std::make_shared<PivotCache>(std::weak_ptr<Workbook>(p.workbook_));
          p.workbook_->pivot_caches().push_back(cache);
          return Variant(ObjectRef(cache));
        },
        1);
    return t;
  }();
  return table;
}

}  // namespace tw::platform::excel
