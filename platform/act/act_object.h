// The base of the ACT! stand-in's automation objects: a SQLite failure that
// escapes a member reaches the caller as ACT!'s error 440 naming the
// database and saying what to do (storage_errors.h), as every other error
// of the stand-in does, never as an exception the caller cannot read.
// `Derived` provides `std::string database_path() const`.
#pragma once

#include <string_view>

#include "automation/member_table.h"
#include "platform/act/sqlite_connection.h"
#include "platform/act/storage_errors.h"

namespace tw::platform::act {

template <class Derived>
class ActObject : public automation::Automatable<Derived> {
 public:
  automation::Variant Invoke(std::string_view member, automation::CallKind kind,
                             automation::Arguments& arguments) override {
    try {
      return automation::Automatable<Derived>::Invoke(member, kind, arguments);
    } catch (const SqliteError& error) {
      RaiseStorageError(static_cast<const Derived&>(*this).database_path(), error);
    }
  }
};

}  // namespace tw::platform::act
