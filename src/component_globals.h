// The system's process-wide values. Each thread that runs the component has
// its own copy (the component is apartment-threaded), shared by every object
// of both classes on that thread; nothing is locked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "automation/form.h"
#include "automation/variant.h"

namespace tw {

struct ComponentGlobals {
  // The database name the action procedures open.
  std::string gDbName;
  // The ACT! user and password the connection dialog stored, and whether a
  // validation has succeeded on this thread.
  std::string gActUser;
  std::string gActPassword;
  bool gActValidated = false;
  // The running ACT! program, its views and the view last used.
  automation::ObjectRef gActApp;
  automation::ObjectRef gActViews;
  automation::ObjectRef gActView;
  // 1 plus the rows the last product pick list inserted; 0 before any. A
  // list holds up to 32,767 products (its row counter is 16 bits), so the
  // count reaches 32,768 and is kept in 32 bits.
  int32_t gProductRowCount = 0;
  // The report date range, or "ALL" in gStartDate.
  std::string gStartDate;
  std::string gEndDate;
  // Excel's application-global object, made on first use.
  automation::ObjectRef gExcelGlobal;
  // The single instances of the forms, made when first shown.
  std::shared_ptr<automation::Form> frmODBCLogon;
  std::shared_ptr<automation::Form> Form1;
  std::shared_ptr<automation::Form> Dialog;
};

// The calling thread's values.
ComponentGlobals& Globals();

}  // namespace tw
