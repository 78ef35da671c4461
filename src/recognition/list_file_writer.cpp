// Writes the list files in the layout that ADO's XML persistence gives them:
// the schema lines exactly as stored lists have them (blanks included), one
// row line per row, then the closing lines; every line ends with CRLF.
#include <array>
#include <string>

#include "automation/connection_secrets.h"
#include "recognition/list_files.h"
#include "recognition/list_value_escaping.h"

namespace tw::recognition {
namespace {

// StoredLayoutReader turns down a file as soon as a line lacks the CR before its LF, so a bare LF
// would send every written list through the slower XML parser.
constexpr std::string_view kLineEnd = "\r\n";

// The root start tag runs over the first four entries and closes only in the fourth. The root and
// rs:data elements stay open here; kTail closes them after the rows.
constexpr std::array<std::string_view, 16> kAccountHead = {
    "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'",
    "xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'",
    "xmlns:rs='urn:schemas-microsoft-com:rowset'",
    "xmlns:z='#RowsetSchema'>",
    "<s:Schema id='RowsetSchema'>",
    "<s:ElementType name='row' content='eltOnly' rs:CommandTimeout='30' rs:ReshapeName='DSRowset1'>",
    "<s:AttributeType name='ACCOUNT_REF' rs:number='1' rs:nullable='true' rs:writeunknown='true'>",
    "<s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='60'/>",
    "    </s:AttributeType> ",
    "    <s:AttributeType name='ACCOUNT_NAME' rs:number='2' rs:nullable='true' rs:writeunknown='true'> ",
    "        <s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='60'/> ",
    "    </s:AttributeType> ",
    "    <s:extends type='rs:rowbase'/> ",
    "</s:ElementType>",
    "</s:Schema> ",
    "<rs:data>",
};

// The database list differs from the account list only in lines 8, 10 and 11.
constexpr std::array<std::string_view, 16> kDatabaseHead = [] {
  std::array<std::string_view, 16> head = kAccountHead;
  head[7] = "<s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='8'/>";
  head[9] = "    <s:AttributeType name='odbc_name' rs:number='2' rs:nullable='true' rs:writeunknown='true'> ";
  head[10] = "        <s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='250'/> ";
  return head;
}();

constexpr std::array<std::string_view, 2> kTail = {"</rs:data>", "</xml>"};

void AppendLine(std::string& text, std::string_view line) { text.append(line).append(kLineEnd); }

}  // namespace

// The spans refer to constants that live as long as the program, so callers may keep them.
std::span<const std::string_view> ListFileHead(ListKind kind) {
  return kind == ListKind::kAccounts ? std::span<const std::string_view>(kAccountHead)
                                     : std::span<const std::string_view>(kDatabaseHead);
}

std::span<const std::string_view> ListFileTail() { return kTail; }

// Escaping keeps a quote in a value from ending the attribute early: the reference R&D is written
// as R D, and the name O'Neil as O&apos;Neil.
std::string AccountRowLine(const AccountRow& row) {
  std::string line = "<z:row ACCOUNT_REF='";
  line.append(EscapeAccountValue(row.reference))
      .append("' ACCOUNT_NAME='")
      .append(EscapeAccountValue(row.name))
      .append("'/>");
  return line;
}

std::string DatabaseRowLine(std::string_view database_name) {
  // The reference is a fixed filler; LoadDatabaseName looks only at odbc_name.
  std::string line = "<z:row ACCOUNT_REF='ABC' odbc_name='";
  // Secrets are removed before escaping, because escaping would replace the quotes in the text
  // that RemoveConnectionSecrets has to work on.
  line.append(EscapeDatabaseName(automation::RemoveConnectionSecrets(database_name))).append("'/>");
  return line;
}

void WriteListFile(const std::filesystem::path& written_name, std::span<const AccountRow> rows,
                   system::FileSystem& file_system) {
  // The whole file is built in memory before the disk is touched. With no rows, head and tail
  // still form a complete list, which loads as the fixed terms alone.
  std::string text;
  for (std::string_view line : kAccountHead) AppendLine(text, line);
  for (const AccountRow& row : rows) AppendLine(text, AccountRowLine(row));
  for (std::string_view line : kTail) AppendLine(text, line);
  system::ReplaceFileAtomically(written_name, text, file_system);
}

void WriteListFile(const std::filesystem::path& written_name, std::string_view database_name,
                   system::FileSystem& file_system) {
  std::string text;
  for (std::string_view line : kDatabaseHead) AppendLine(text, line);
  // The row is written even for an empty name, so LoadDatabaseName finds a row and does not raise
  // its error for an empty list.
  AppendLine(text, DatabaseRowLine(database_name));
  for (std::string_view line : kTail) AppendLine(text, line);
  system::ReplaceFileAtomically(written_name, text, file_system);
}

}  // namespace tw::recognition
