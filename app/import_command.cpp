// tagwright import: makes a new ACT! stand-in database from a person's own
// CSV files. Whole files are checked before anything is written; bad rows
// are refused one by one and reported, the rest land in one transaction.
#include <cctype>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "automation/regular_file.h"
#include "automation/text_file.h"
#include "command_hints.h"
#include "commands.h"
#include "csv_import.h"
#include "platform/act/act_schema.h"
#include "platform/act/sqlite_connection.h"
#include "support_files.h"

namespace tw::app {

namespace {

namespace act = platform::act;

// A row that was left out. `line` is where its record starts, so for a record with line breaks
// inside quotes it is the first of its lines.
struct Refusal {
  std::string file;
  int line;
  std::string reason;
};

// One CSV file, read and matched against its table before anything is written.
struct SourceFile {
  // Points into the list ImportTables() returns, as the entries of `columns` do; nothing here owns
  // them.
  const ImportTable* table;
  std::filesystem::path path;
  std::vector<const ImportColumn*> columns;  // by header position
  std::vector<CsvRecord> rows;
  // Importer counts in these two; after loading, they add up to the number of rows.
  int taken = 0;
  int refused = 0;
};

std::string KnownColumns(const ImportTable& table) {
  std::string names;
  for (const auto& column : table.columns) names += (names.empty() ? "" : ", ") + std::string(column.name);
  return names;
}

std::string Lowered(std::string text) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
  // non-ASCII UTF-8 can be where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // For " id " the first kept index is 1 and the last 2, so 2 - 1 + 1 = 2 characters are taken.
  // Text of blanks alone has returned above.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads, decodes and parses one file and matches its header to the table's columns. Any problem
// here throws and so ends the whole import, before the database is begun; the values in the rows
// are looked at only later, in Importer::Check.
SourceFile ReadSource(const ImportTable& table, const std::filesystem::path& path) {
  std::string bytes;
  if (const std::error_code error = automation::ReadRegularFile(path, bytes)) {
    throw std::runtime_error("cannot read " + path.string() + ": " + error.message());
  }
  const automation::DecodedText text = automation::DecodeTextFile(bytes);
  if (!text.ok()) {
    throw std::runtime_error(path.string() + ":" + std::to_string(text.bad_line) + ": " + text.reason +
                             "; nothing was imported");
  }
  // Lets go of the raw bytes before the parsed records take up memory as well.
  bytes = std::string();
  SourceFile source{&table, path, {}, {}};
  std::vector<CsvRecord> records;
  try {
    records = ParseCsvRecords(text.text);
  } catch (const std::runtime_error& error) {
    // The parser does not know which file it reads, so the path is put in front of its message
    // here.
    throw std::runtime_error(path.string() + ": " + error.what());
  }
  // Blank lines make no records, so a file of nothing but blank lines ends here too.
  if (records.empty()) throw std::runtime_error(path.string() + ": no header line");
  std::vector<std::string> unknown;
  std::set<std::string_view> seen;
  for (const std::string& header : records.front().fields) {
    // Headers match whatever their case and surrounding blanks: " Record_ID " finds record_id.
    const std::string name = Lowered(Trimmed(header));
    const ImportColumn* match = nullptr;
    for (const auto& column : table.columns) {
      if (column.name == name) match = &column;
    }
    if (!match) {
      // Collected rather than thrown, so that one message can name all the unknown columns,
      // spelled as in the file.
      unknown.push_back("\"" + header + "\"");
      continue;
    }
    // Compares the matched names, so "Name" and "name " count as the same column.
    if (!seen.insert(match->name).second) {
      throw std::runtime_error(path.string() + ":1: column " + std::string(match->name) + " is named twice");
    }
    source.columns.push_back(match);
  }
  if (!unknown.empty()) {
    std::string names;
    for (const auto& name : unknown) names += (names.empty() ? "" : ", ") + name;
    throw std::runtime_error(path.string() + ":1: unknown column " + names + " for " + std::string(table.table) +
                             "; known columns: " + KnownColumns(table));
  }
  // A file with only a header is accepted and loads no rows.
  source.rows.assign(records.begin() + 1, records.end());
  return source;
}

// The INSERT for the file's columns; values are bound in header order.
std::string InsertSql(const SourceFile& source, bool add_list_id) {
  // Columns record_id and name of list_entries with add_list_id give "INSERT INTO list_entries
  // (record_id, name, list_id) VALUES (?, ?, 1)". The names come from the matched columns, never
  // from the header text, and the fields' values are bound to the marks, so no text of the file
  // becomes part of the SQL.
  std::string names, marks;
  for (const ImportColumn* column : source.columns) {
    names += (names.empty() ? "" : ", ") + std::string(column->name);
    marks += marks.empty() ? "?" : ", ?";
  }
  if (add_list_id) {
    names += names.empty() ? "list_id" : ", list_id";
    marks += marks.empty() ? "1" : ", 1";
  }
  return "INSERT INTO " + std::string(source.table->table) + " (" + names + ") VALUES (" + marks + ")";
}

// Loads the sources into an open database, row by row: Check converts and tests a row, Insert
// writes it and records its ID, and later checks look that ID up. A refused row is counted and
// reported without stopping the rest. The sources are held by reference and their counts updated
// in place, so they must outlive the importer.
class Importer {
 public:
  explicit Importer(std::vector<SourceFile>& sources) : sources_(sources) {}

  void Load(act::Connection& connection) {
    // Depends on the sources being in load order: a reference is accepted only if the row it names
    // is already in.
    for (SourceFile& source : sources_) Load(connection, source);
  }
  const std::vector<Refusal>& refusals() const { return refusals_; }

 private:
  void Load(act::Connection& connection, SourceFile& source) {
    bool has_list_id = false;
    for (const ImportColumn* column : source.columns) has_list_id |= column->name == "list_id";
    // Products go to list 1, "Product/Service", unless the file names a list.
    const std::string sql = InsertSql(source, source.table->table == "list_entries" && !has_list_id);
    for (const CsvRecord& row : source.rows) {
      std::vector<ImportValue> values;
      std::string reason = Check(source, row, values);
      // Runs only for a row that passed Check, which leaves `values` incomplete when it refuses
      // one.
      if (reason.empty()) reason = Insert(connection, sql, source, values);
      if (reason.empty()) {
        ++source.taken;
      } else {
        ++source.refused;
        refusals_.push_back({source.path.string(), row.line, reason});
      }
    }
    // A sale that names only its product shows the product's name, as ACT!
    // fills it when a sale is saved.
    if (source.table->table == "sales") {
      // Runs once, after all the sales are in. An empty product field is stored as NULL, so it is
      // filled in just like a column the file does not have, while a product given in the file is
      // kept.
      connection.Execute(
          "UPDATE sales SET product = (SELECT name FROM list_entries WHERE list_entries.record_id = sales.product_id)"
          " WHERE product IS NULL AND product_id IS NOT NULL");
    }
  }

  // Converts the row's fields into `values`; the reason it is refused, or
  // empty when it may be inserted.
  std::string Check(const SourceFile& source, const CsvRecord& row, std::vector<ImportValue>& values) const {
    // Fields and columns are paired by position alone, so a row with too few or too many cannot be
    // matched: "7,Ann" under three headers is refused with "2 fields where the header names 3".
    if (row.fields.size() != source.columns.size()) {
      return std::to_string(row.fields.size()) + " fields where the header names " +
             std::to_string(source.columns.size());
    }
    for (size_t i = 0; i < row.fields.size(); ++i) {
      const ImportColumn& column = *source.columns[i];
      auto converted = ConvertField(row.fields[i], column.type);
      // A string directly in the result is a refusal. The value of a text column is a string too,
      // but it sits inside the ImportValue, so the two cannot be confused.
      if (auto* reason = std::get_if<std::string>(&converted)) return std::string(column.name) + ": " + *reason;
      ImportValue value = std::get<ImportValue>(std::move(converted));
      // Null unless the value is an integer, so the tests for references and taken IDs let an
      // empty field through.
      const auto* id = std::get_if<int64_t>(&value);
      // A refused row never counts as imported, so refusals carry over: if contact 7 was refused,
      // each row that refers to contact 7 is refused too.
      if (!column.refers_to.empty() && id && !Imported(column.refers_to, *id)) {
        return std::string(column.name) + ": " + std::to_string(*id) + " names no imported " +
               (column.refers_to == "contacts" ? "contact" : "product");
      }
      // Stricter than the tests around it: an empty list_id is refused as well.
      if (column.name == "list_id" && !(id && *id == 1)) {
        return "list_id: must be 1 (Product/Service), the database's only list";
      }
      // The first row inserted with an ID keeps it. If an earlier row with the same ID was
      // refused, the ID is still free.
      if (column.name == "record_id" && id && Imported(source.table->table, *id)) {
        return "record_id: " + std::to_string(*id) + " is already taken";
      }
      values.push_back(std::move(value));
    }
    return "";
  }

  std::string Insert(act::Connection& connection, const std::string& sql, const SourceFile& source,
                     const std::vector<ImportValue>& values) {
    // A row the database rejects becomes an ordinary refusal with SQLite's message as its reason.
    // Other exceptions are not caught here and end the import.
    try {
      auto insert = connection.Cached(sql);
      for (size_t i = 0; i < values.size(); ++i) {
        // SQLite numbers its parameters from 1, so values[0] goes to the first mark.
        const int index = static_cast<int>(i) + 1;
        std::visit(
            [&](const auto& value) {
              // Decided at compile time for each type the variant can hold, so Bind needs no
              // overload for the empty one.
              if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) {
                insert->BindNull(index);
              } else {
                insert->Bind(index, value);
              }
            },
            values[i]);
      }
      insert->Step();
    } catch (const act::SqliteError& error) {
      return error.what();
    }
    // Reached only after the insert succeeded. The ID is the one the database reports, so a row
    // without a record_id of its own is recorded as well.
    imported_ids_[source.table->table].insert(connection.LastInsertId());
    return "";
  }

  bool Imported(std::string_view table, int64_t id) const {
    // A table that has taken no rows has no entry, so a reference to contacts fails when no
    // contacts file was given.
    const auto found = imported_ids_.find(table);
    return found != imported_ids_.end() && found->second.contains(id);
  }

  std::vector<SourceFile>& sources_;
  std::vector<Refusal> refusals_;
  // Imported IDs by table name. The keys are views of names in the ImportTables() list; lookups
  // compare the text, so a column's refers_to finds them too.
  std::map<std::string_view, std::set<int64_t>> imported_ids_;
};

void PrintText(const std::filesystem::path& database, const std::vector<SourceFile>& sources,
               const std::vector<Refusal>& refusals) {
  std::cout << "Created " << database.string() << "\n";
  for (const SourceFile& source : sources) {
    std::cout << "  " << source.path.string() << " (" << source.table->table << "): " << source.taken
              << " taken, " << source.refused << " refused\n";
  }
  if (!refusals.empty()) std::cout << "Refused rows:\n";
  for (const Refusal& refusal : refusals) {
    std::cout << "  " << refusal.file << ":" << refusal.line << ": " << refusal.reason << "\n";
  }
}

void PrintJson(const std::filesystem::path& database, const std::vector<SourceFile>& sources,
               const std::vector<Refusal>& refusals, const std::vector<std::string>& next) {
  // nlohmann::json sorts its keys, so the members print as database, files, next, refusals,
  // whatever their order here.
  nlohmann::json report = {{"database", database.string()}, {"files", nlohmann::json::array()},
                           {"refusals", nlohmann::json::array()}, {"next", next}};
  for (const SourceFile& source : sources) {
    report["files"].push_back({{"file", source.path.string()},
                               {"table", source.table->table},
                               {"taken", source.taken},
                               {"refused", source.refused}});
  }
  for (const Refusal& refusal : refusals) {
    report["refusals"].push_back({{"file", refusal.file}, {"line", refusal.line}, {"reason", refusal.reason}});
  }
  std::cout << report.dump(2) << "\n";
}

}  // namespace

// Checks the target, reads all the files, builds the database and then reports. Refused rows do
// not change the result: it is 0 even when every row was refused, and the counts and reasons in
// the report tell of them.
int RunImport(const GlobalOptions& global, const ImportOptions& options) {
  const std::filesystem::path database = std::filesystem::absolute(options.database);
  if (std::filesystem::exists(database) && !options.force) {
    throw std::runtime_error(database.string() + " already exists; add --force to replace it");
  }
  std::vector<SourceFile> sources;
  // Goes through the tables rather than the options given, which puts the sources in load order
  // however the command line was written. An option with an empty path counts as not given.
  for (const ImportTable& table : ImportTables()) {
    const auto file = options.files.find(std::string(table.option));
    if (file != options.files.end() && !file->second.empty()) sources.push_back(ReadSource(table, file->second));
  }
  // Built in a private folder beside the target and moved over it only when
  // complete, so a failed or killed import leaves no file and --force keeps
  // the old one until then; what a killed run left is cleared on the next.
  if (!database.parent_path().empty()) std::filesystem::create_directories(database.parent_path());
  // Made outside the callback because its refusals are read for the report once the file is built.
  Importer importer(sources);
  BuildFileAtomically(database, options.force, [&](const std::filesystem::path& building) {
    act::CreateDatabase(building, options.multi_user, [&](act::Connection& connection) { importer.Load(connection); });
  });
  const std::vector<std::string> next = {
      CommandHint(global, "lists set-database " + ShellWord(database.string())),
      CommandHint(global, "invoke 2 --app word --text any") + " (Generate Tags From ACT!), then " +
          CommandHint(global, "lists promote")};
  if (global.json) {
    PrintJson(database, sources, importer.refusals(), next);
  } else {
    PrintText(database, sources, importer.refusals());
    std::cout << "Next: " << next[0] << "\n      " << next[1] << "\n";
  }
  return 0;
}

}  // namespace tw::app
