// A small ACT! database for the Windows form tests, registered with the
// runtime as "ACTOLE.DATABASE": one user ("clerk", "s3cret"), a few
// contacts and a product list, with the members the component calls. A
// database whose name ends in "Damaged.dbf" fails after its first contact,
// as ACT! does on a damaged file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "automation/error.h"
#include "automation/member_table.h"
#include "automation/registry.h"

namespace tw::forms_windows {

using Row = std::map<int, std::string>;  // field number -> value

// Holds its own copy of the rows and one cursor, position_, that the methods share. A reader loops
// while IsEOF is false, reads fields with Data and steps with MoveNext. Data reads through at(),
// which throws std::out_of_range once the cursor is past the last row or the set is empty, so
// IsEOF has to be asked first.
class FakeRecordSet : public automation::Automatable<FakeRecordSet> {
 public:
  // `readable_rows`: MoveNext past this many rows raises ACT!'s 440.
  explicit FakeRecordSet(std::vector<Row> rows, size_t readable_rows = SIZE_MAX)
      : rows_(std::move(rows)), readable_rows_(readable_rows) {}
  std::string_view TypeName() const override { return "FakeRecordSet"; }
  static const automation::MemberTable<FakeRecordSet>& Members() {
    using automation::CallArgs;
    using automation::Variant;
    // Built once, at the first call, and then shared by all record sets; that is why the handlers
    // get their object as `self` and capture nothing.
    static const automation::MemberTable<FakeRecordSet> table = [] {
      automation::MemberTable<FakeRecordSet> t;
      t.Method("setscope", {"scope"}, [](FakeRecordSet&, const CallArgs&) { return Variant(); });
      t.Method("MoveFirst", {}, [](FakeRecordSet& self, const CallArgs&) { return self.position_ = 0, Variant(); });
      t.Method("MoveNext", {}, [](FakeRecordSet& self, const CallArgs&) {
        // The cursor moves before the test. With readable_rows_ at 1, row 0 can be read, and the
        // first MoveNext makes the position 1, finds 1 >= 1 and raises. The default SIZE_MAX is
        // out of reach for real row counts.
        if (++self.position_ >= self.readable_rows_) {
          automation::Raise(440, "ACTOLE", "The ACT! database is damaged; restore it from a backup copy");
        }
        return Variant();
      });
      t.Method("IsEOF", {}, [](FakeRecordSet& self, const CallArgs&) {
        return Variant(self.position_ >= self.rows_.size());
      });
      t.Method("Data", {"field"}, [](FakeRecordSet& self, const CallArgs& a) {
        const Row& row = self.rows_.at(self.position_);
        // A field the row lacks reads as an empty string, not as an error.
        const auto found = row.find(a[0].ToLong());
        return Variant(found == row.end() ? std::string() : found->second);
      });
      return t;
    }();
    return table;
  }

 private:
  std::vector<Row> rows_;
  size_t readable_rows_;
  size_t position_ = 0;
};

class FakeActDatabase : public automation::Automatable<FakeActDatabase> {
 public:
  static constexpr int kReferenceField = 25;
  static constexpr int kNameField = 26;

  std::string_view TypeName() const override { return "FakeActDatabase"; }
  static const automation::MemberTable<FakeActDatabase>& Members() {
    using automation::CallArgs;
    using automation::Variant;
    static const automation::MemberTable<FakeActDatabase> table = [] {
      automation::MemberTable<FakeActDatabase> t;
      // Accepts any name without looking for a file. The ending is compared with case, and the
      // flag takes effect when Contact is called later, so Open has to come first.
      t.Method("Open", {"name"}, [](FakeActDatabase& self, const CallArgs& a) {
        self.damaged_ = a[0].ToString().ends_with("Damaged.dbf");
        return Variant();
      });
      t.Method("Close", {}, [](FakeActDatabase&, const CallArgs&) { return Variant(); });
      t.Method("IsMultiUser", {}, [](FakeActDatabase&, const CallArgs&) { return Variant(true); });
      t.Method("ValidateUser", {"user", "password"}, [](FakeActDatabase& self, const CallArgs& a) {
        // Nothing is raised for a wrong user or password; the caller learns of it by asking Error
        // afterwards.
        self.refused_ = !(a[0].ToString() == "clerk" && a[1].ToString() == "s3cret");
        return Variant();
      });
      t.Method("Error", {}, [](FakeActDatabase& self, const CallArgs&) { return Variant(self.refused_); });
      t.Method("Contact", {}, [](FakeActDatabase& self, const CallArgs&) {
        // A new record set per call, with its own cursor. In a damaged database the limit of 1
        // lets KOR-001 be read and stops the reader before MUL-002.
        return Variant(automation::ObjectRef(std::make_shared<FakeRecordSet>(
            std::vector<Row>{{{kReferenceField, "KOR-001"}, {kNameField, "Korvane Ltd"}},
                             {{kReferenceField, "MUL-002"}, {kNameField, "Mülheim Handel"}}},
            self.damaged_ ? 1 : SIZE_MAX)));
      });
      t.Method("ListTable", {}, [](FakeActDatabase&, const CallArgs&) {
        // Products carry just the name field, and the damaged flag does not touch them.
        return Variant(automation::ObjectRef(std::make_shared<FakeRecordSet>(std::vector<Row>{
            {{kNameField, "Widget A100"}}, {{kNameField, "Gadget Pro"}}, {{kNameField, "Crème Espresso Machine"}}})));
      });
      return t;
    }();
    return table;
  }

  static void Register() {
    // The factory makes a new database for each object created, so a logon or a damaged name never
    // carries over to the next one.
    automation::ClassRegistry::Instance().Register(
        {"ACTOLE.DATABASE", "{00000000-0000-0000-0000-00000000AC71}", "",
         [] { return automation::ObjectRef(std::make_shared<FakeActDatabase>()); }});
  }

 private:
  // True from the start: Error reports a refusal until ValidateUser has accepted someone.
  bool refused_ = true;
  bool damaged_ = false;
};

}  // namespace tw::forms_windows
