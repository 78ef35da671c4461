/*
 * Exposes a few members of the application on a separate object by forwarding each call to the
 * application it holds, so both objects answer from the same state.
 */
#include "platform/excel/excel_global.h"

#include "platform/excel/application.h"

namespace tw::platform::excel {

using automation::CallArgs;
using automation::ObjectRef;
using automation::Variant;

const automation::MemberTable<ExcelGlobal>& ExcelGlobal::Members() {
  static const automation::MemberTable<ExcelGlobal> table = [] {
    automation::MemberTable<ExcelGlobal> t;
    t.Property("Application", [](ExcelGlobal& g, const CallArgs&) { return Variant(ObjectRef(g.application_)); });
    for (const char* member : {"ActiveWorkbook", "ActiveSheet", "Workbooks", "Selection"}) {
      // Captures the pointer by value; it points to a string literal, which outlives the table.
      t.Property(member, [member](ExcelGlobal& g, const CallArgs&) {
        automation::Arguments none;
        return g.application_->Invoke(member, automation::CallKind::kCall, none);
      });
    }
    return t;
  }();
  return table;
}

}  // namespace tw::platform::excel
