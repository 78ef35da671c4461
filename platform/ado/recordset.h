// ADODB.Recordset over a mail folder: Open runs "SELECT * FROM <folder>" on
// an open Connection and takes a snapshot of the folder's rows
// (inbox_table.h). Every recordset is static and read-only, whatever cursor
// and lock types are asked for: CursorType reads 3 and LockType 1.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "automation/member_table.h"
#include "platform/ado/inbox_table.h"

namespace tw::platform::ado {

// ADO's CommandTypeEnum values that make Source a table name.
inline constexpr int32_t kCmdTable = 2;
inline constexpr int32_t kCmdTableDirect = 512;

class Recordset : public automation::Automatable<Recordset> {
 public:
  static const automation::MemberTable<Recordset>& Members();
  std::string_view TypeName() const override { return "Recordset"; }

  // Open(Source, ActiveConnection, CursorType, LockType, Options). The
  // connection must be an open ADODB.Connection (3001 for anything else,
  // 3709 when closed). Source is a query (select_statement.h), or a folder's
  // name when Options is adCmdTable or adCmdTableDirect. The first row is
  // current; an empty folder gives BOF and EOF both true.
  void Open(const std::string& source, const automation::Variant& connection, int32_t options);
  void Close();

  // Raise 3704 when closed; the field's value raises 3021 without a
  // current row.
  const std::vector<Column>& columns() const;
  const automation::Variant& ValueAt(size_t column) const;

 private:
  void RequireOpen() const;
  bool IsEof() const { return current_ >= static_cast<std::ptrdiff_t>(rows_.size()); }
  bool IsBof() const { return current_ < 0 || rows_.empty(); }

  bool open_ = false;
  std::string source_;
  automation::ObjectRef connection_;
  std::vector<InboxRow> rows_;
  std::ptrdiff_t current_ = 0;  // -1 before the first row, rows_.size() after the last
};

// Recordset.Fields: the columns by position (from 0) or by name.
class Fields : public automation::Automatable<Fields> {
 public:
  explicit Fields(std::shared_ptr<Recordset> recordset) : recordset_(std::move(recordset)) {}
  static const automation::MemberTable<Fields>& Members();
  std::string_view TypeName() const override { return "Fields"; }

  // The field at `index` (a number from 0, or a name ignoring case);
  // raises 3265 when there is none.
  automation::ObjectRef Item(const automation::Variant& index) const;

 private:
  std::shared_ptr<Recordset> recordset_;
};

// One column; its Value is that of the recordset's current row at the time
// it is read.
class Field : public automation::Automatable<Field> {
 public:
  Field(std::shared_ptr<Recordset> recordset, size_t column) : recordset_(std::move(recordset)), column_(column) {}
  static const automation::MemberTable<Field>& Members();
  std::string_view TypeName() const override { return "Field"; }

 private:
  std::shared_ptr<Recordset> recordset_;
  size_t column_;
};

}  // namespace tw::platform::ado
