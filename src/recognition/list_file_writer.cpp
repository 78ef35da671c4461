// Writes the list files in the layout that ADO's XML persistence gives them:
// the schema lines exactly as stored lists have them (blanks and CRLF
// included), one row line per row, then the closing lines.
#include <string>

#include "recognition/list_files.h"
#include "recognition/list_value_escaping.h"

namespace tw::recognition {
namespace {

constexpr std::string_view kCommonHead =
    "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\r\n"
    "xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\r\n"
    "xmlns:rs='urn:schemas-microsoft-com:rowset'\r\n"
    "xmlns:z='#RowsetSchema'>\r\n"
    "<s:Schema id='RowsetSchema'>\r\n"
    "<s:ElementType name='row' content='eltOnly' rs:CommandTimeout='30' rs:ReshapeName='DSRowset1'>\r\n"
    "<s:AttributeType name='ACCOUNT_REF' rs:number='1' rs:nullable='true' rs:writeunknown='true'>\r\n";

constexpr std::string_view kAccountColumns =
    "<s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='60'/>\r\n"
    "    </s:AttributeType> \r\n"
    "    <s:AttributeType name='ACCOUNT_NAME' rs:number='2' rs:nullable='true' rs:writeunknown='true'> \r\n"
    "        <s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='60'/> \r\n";

constexpr std::string_view kDatabaseColumns =
    "<s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='8'/>\r\n"
    "    </s:AttributeType> \r\n"
    "    <s:AttributeType name='odbc_name' rs:number='2' rs:nullable='true' rs:writeunknown='true'> \r\n"
    "        <s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='250'/> \r\n";

constexpr std::string_view kCommonSchemaEnd =
    "    </s:AttributeType> \r\n"
    "    <s:extends type='rs:rowbase'/> \r\n"
    "</s:ElementType>\r\n"
    "</s:Schema> \r\n"
    "<rs:data>\r\n";

constexpr std::string_view kTail = "</rs:data>\r\n</xml>\r\n";

std::string Head(std::string_view columns) {
  std::string text;
  text.append(kCommonHead).append(columns).append(kCommonSchemaEnd);
  return text;
}

}  // namespace

void WriteListFile(const std::filesystem::path& written_name, std::span<const AccountRow> rows,
                   system::FileSystem& file_system) {
  std::string text = Head(kAccountColumns);
  for (const AccountRow& row : rows) {
    text.append("<z:row ACCOUNT_REF='")
        .append(EscapeAccountValue(row.reference))
        .append("' ACCOUNT_NAME='")
        .append(EscapeAccountValue(row.name))
        .append("'/>\r\n");
  }
  text.append(kTail);
  system::ReplaceFileAtomically(written_name, text, file_system);
}

void WriteListFile(const std::filesystem::path& written_name, std::string_view database_name,
                   system::FileSystem& file_system) {
  std::string text = Head(kDatabaseColumns);
  text.append("<z:row ACCOUNT_REF='ABC' odbc_name='")
      .append(EscapeDatabaseName(RemovePassword(database_name)))
      .append("'/>\r\n")
      .append(kTail);
  system::ReplaceFileAtomically(written_name, text, file_system);
}

}  // namespace tw::recognition
