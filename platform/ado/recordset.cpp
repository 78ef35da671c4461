/*
 * Presents a mail folder to scripts as a read-only row set with ADO's cursor and error behaviour.
 * Recordset::Open copies the folder's rows into rows_, and the Move methods then shift current_
 * over that copy without going back to disk. The Members tables map late-bound calls onto these
 * classes. Fields and Field hold a shared pointer to their recordset and no data of their own, so
 * reading a field goes through ValueAt and follows the cursor.
 */
#include "platform/ado/recordset.h"

#include "automation/apartment.h"
#include "automation/unicode.h"
#include "platform/ado/ado_errors.h"
#include "platform/ado/connection.h"
#include "platform/ado/mail_store.h"
#include "platform/ado/select_statement.h"

namespace tw::platform::ado {

using automation::CallArgs;
using automation::MemberTable;
using automation::Variant;

namespace {

// ADO's CursorTypeEnum and LockTypeEnum values every recordset has.
constexpr int32_t kOpenStatic = 3;
constexpr int32_t kLockReadOnly = 1;
constexpr int32_t kNotUpdatable = 3251;

// The recordset must already be owned by a shared_ptr, because shared_from_this has nothing to
// share otherwise. The cast goes from the base type back to Recordset.
std::shared_ptr<Recordset> SelfOf(Recordset& self) {
  return std::static_pointer_cast<Recordset>(self.shared_from_this());
}

}  // namespace

void Recordset::RequireOpen() const {
  if (!open_) RaiseAdo(aderr::kObjectClosed, kRecordsetSource);
}

// The columns do not depend on the folder that was opened. The check is what makes a closed
// recordset raise here instead of listing them.
const std::vector<Column>& Recordset::columns() const {
  RequireOpen();
  return InboxColumns();
}

// RequireOpen has to come first: Close empties rows_, so a closed recordset would otherwise report
// a missing current record. The BOF and EOF test also guards the cast, as a current_ of -1 would
// turn into a huge index.
const Variant& Recordset::ValueAt(size_t column) const {
  RequireOpen();
  if (IsBof() || IsEof()) RaiseAdo(aderr::kNoCurrentRecord, kFieldSource);
  return rows_[static_cast<size_t>(current_)].at(column);
}

// Whatever raises here does so before the first member is assigned, so a failed Open leaves the
// recordset closed with its former source_ and can be tried again.
void Recordset::Open(const std::string& source, const Variant& connection, int32_t options) {
  if (open_) RaiseAdo(aderr::kObjectOpen, kRecordsetSource);
  // The cast gives null for an object of another class, so that case and a value that is no object
  // share the error below.
  auto ado_connection =
      connection.IsObject() ? std::dynamic_pointer_cast<Connection>(connection.ObjectValue()) : nullptr;
  if (!ado_connection) {
    RaiseAdo(aderr::kInvalidArgument, kRecordsetSource,
             "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another. "
             "(ActiveConnection: this ADO opens recordsets on an open ADODB.Connection object only.)");
  }
  if (!ado_connection->is_open()) RaiseAdo(aderr::kInvalidConnection, kRecordsetSource);
  // Options is a bit mask, and -1, the default for a missing argument, has every bit set, so it
  // must be ruled out before the mask test. For example, 2 takes `source` as the folder name,
  // while 1 has no bit in common with 2 or 512 and `source` is parsed as a query.
  const bool names_table = options != -1 && (options & (kCmdTable | kCmdTableDirect)) != 0;
  const std::string table = names_table ? source : TableOfSelectAll(source);
  const ExchangeSource& exchange = ado_connection->source();
  const std::filesystem::path folder = FindMailFolder(ado_connection->mailbox_folder(), exchange.folder_path, table);
  rows_ = ReadInboxRows(folder, exchange.mailbox_owner);
  source_ = source;
  connection_ = ado_connection;
  current_ = 0;
  open_ = true;
  auto& event = automation::Apartment::Current().transcript().Add("ado_query");
  event.fields.emplace_back("source", Variant(source));
  event.fields.emplace_back("folder", Variant(folder.string()));
  event.fields.emplace_back("rows", Variant(static_cast<int32_t>(rows_.size())));
}

// source_ is kept, so a later Open without a Source runs the same query again. current_ is left as
// it is, because Open resets it. A second Close raises, as the recordset is no longer open.
void Recordset::Close() {
  RequireOpen();
  open_ = false;
  rows_.clear();
  connection_.reset();
}

const MemberTable<Recordset>& Recordset::Members() {
  // The table is built on the first call and shared by all recordsets, so the lambdas get their
  // object as `self` and capture nothing.
  static const MemberTable<Recordset> table = [] {
    MemberTable<Recordset> t;
    t.Method(
        "Open", {"Source", "ActiveConnection", "CursorType", "LockType", "Options"},
        [](Recordset& self, const CallArgs& a) {
          // A missing Source falls back to the one set through the Source property or left by an
          // earlier Open. CursorType and LockType, at positions 2 and 3, are accepted but not
          // read.
          const std::string source = a.Has(0) ? a[0].ToString() : self.source_;
          self.Open(source, a.Or(1, Variant::Nothing()), a.Or(4, Variant(int32_t{-1})).ToLong());
          return Variant();
        },
        0);
    t.Method("Close", {}, [](Recordset& self, const CallArgs&) {
      self.Close();
      return Variant();
    });
    t.Method("MoveFirst", {}, [](Recordset& self, const CallArgs&) {
      self.RequireOpen();
      if (self.rows_.empty()) RaiseAdo(aderr::kNoCurrentRecord, kRecordsetSource);
      self.current_ = 0;
      return Variant();
    });
    t.Method("MoveLast", {}, [](Recordset& self, const CallArgs&) {
      self.RequireOpen();
      if (self.rows_.empty()) RaiseAdo(aderr::kNoCurrentRecord, kRecordsetSource);
      // The size is made signed before 1 is subtracted, to match current_. With 3 rows the result
      // is 2.
      self.current_ = static_cast<std::ptrdiff_t>(self.rows_.size()) - 1;
      return Variant();
    });
    t.Method("MoveNext", {}, [](Recordset& self, const CallArgs&) {
      self.RequireOpen();
      // Stepping past the last row is allowed once: with 3 rows current_ goes from 2 to 3, which
      // is EOF, and the next call raises. This keeps current_ from growing beyond rows_.size(). An
      // empty recordset starts at EOF and raises at once.
      if (self.IsEof()) RaiseAdo(aderr::kNoCurrentRecord, kRecordsetSource);
      ++self.current_;
      return Variant();
    });
    t.Method("MovePrevious", {}, [](Recordset& self, const CallArgs&) {
      self.RequireOpen();
      // The mirror of MoveNext: from row 0 current_ goes to -1, which is BOF, and a further call
      // raises. An empty recordset counts as BOF even though its current_ is 0.
      if (self.IsBof()) RaiseAdo(aderr::kNoCurrentRecord, kRecordsetSource);
      --self.current_;
      return Variant();
    });
    t.Property("EOF", [](Recordset& self, const CallArgs&) {
      self.RequireOpen();
      return Variant(self.IsEof());
    });
    t.Property("BOF", [](Recordset& self, const CallArgs&) {
      self.RequireOpen();
      return Variant(self.IsBof());
    });
    t.Property("RecordCount", [](Recordset& self, const CallArgs&) {
      self.RequireOpen();
      return Variant(static_cast<int32_t>(self.rows_.size()));
    });
    // Fields(Index) stands for Fields.Item(Index), as Visual Basic's
    // late-bound call reaches the collection's default member.
    t.Method(
        "Fields", {"Index"},
        [](Recordset& self, const CallArgs& a) {
          self.RequireOpen();
          // Each call makes a new Fields object. It shares ownership of the recordset, so a script
          // may drop its own reference and go on using the fields.
          auto fields = std::make_shared<Fields>(SelfOf(self));
          return a.Has(0) ? Variant(fields->Item(a[0])) : Variant(automation::ObjectRef(fields));
        },
        0);
    // State has no open check, unlike EOF or RecordCount, so that a script can ask a closed
    // recordset whether it is open.
    t.Property("State", [](Recordset& self, const CallArgs&) {
      return Variant(self.open_ ? int32_t{1} : int32_t{0});
    });
    t.Property("CursorType", [](Recordset&, const CallArgs&) { return Variant(kOpenStatic); });
    t.Property("LockType", [](Recordset&, const CallArgs&) { return Variant(kLockReadOnly); });
    t.Property(
        "Source", [](Recordset& self, const CallArgs&) { return Variant(self.source_); },
        [](Recordset& self, const CallArgs&, const Variant& value) {
          // source_ describes the rows in rows_, so it cannot change while they are in use.
          if (self.open_) RaiseAdo(aderr::kObjectOpen, kRecordsetSource);
          self.source_ = value.ToString();
        });
    t.Property("ActiveConnection", [](Recordset& self, const CallArgs&) {
      return Variant(self.connection_);
    });
    return t;
  }();
  return table;
}

automation::ObjectRef Fields::Item(const Variant& index) const {
  const std::vector<Column>& columns = recordset_->columns();
  // A string is taken as a name even when it holds digits: "0" looks for a column called 0, not
  // for the first column.
  if (index.IsString()) {
    const std::string wanted = automation::LowercaseSimple(index.StringRef());
    for (size_t i = 0; i < columns.size(); ++i) {
      if (automation::LowercaseSimple(columns[i].name) == wanted) return std::make_shared<Field>(recordset_, i);
    }
    RaiseAdo(aderr::kItemNotFound, kRecordsetSource);
  }
  const int32_t position = index.ToLong();
  if (position < 0 || static_cast<size_t>(position) >= columns.size()) {
    RaiseAdo(aderr::kItemNotFound, kRecordsetSource,
             "Item cannot be found in the collection corresponding to the requested name or ordinal. (Field " +
                 std::to_string(position) + " of " + std::to_string(columns.size()) + ", counted from 0.)");
  }
  return std::make_shared<Field>(recordset_, static_cast<size_t>(position));
}

const MemberTable<Fields>& Fields::Members() {
  static const MemberTable<Fields> table = [] {
    MemberTable<Fields> t;
    t.Method("Item", {"Index"}, [](Fields& self, const CallArgs& a) { return Variant(self.Item(a[0])); });
    t.Property("Count", [](Fields& self, const CallArgs&) {
      return Variant(static_cast<int32_t>(self.recordset_->columns().size()));
    });
    return t;
  }();
  return table;
}

const MemberTable<Field>& Field::Members() {
  static const MemberTable<Field> table = [] {
    MemberTable<Field> t;
    t.Property("Name", [](Field& self, const CallArgs&) {
      return Variant(self.recordset_->columns().at(self.column_).name);
    });
    t.Property(
        "Value", [](Field& self, const CallArgs&) { return self.recordset_->ValueAt(self.column_); },
        [](Field&, const CallArgs&, const Variant&) {
          RaiseAdo(kNotUpdatable, kRecordsetSource,
                   "Current Recordset does not support updating. This may be a limitation of the provider, or of "
                   "the selected locktype.");
        });
    t.Property("Type", [](Field& self, const CallArgs&) {
      return Variant(static_cast<int32_t>(self.recordset_->columns().at(self.column_).type));
    });
    return t;
  }();
  return table;
}

}  // namespace tw::platform::ado
