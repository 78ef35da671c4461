// GetProductPickList, "Insert Product/Service Details": every product name
// of ACT!'s product list as a hidden row from row 18 on, where a quote form
// picks its product names from.
#include "act/act_fields.h"
#include "act/act_login.h"
#include "actions/procedures.h"
#include "automation/apartment.h"
#include "automation/vb_conversions.h"
#include "component_globals.h"
#include "outside/excel.h"

namespace tw::act {

std::string GetProductPickList(actions::ProcedureArguments& arguments) {
  ComponentGlobals& globals = Globals();
  globals.gProductRowCount = 1;
  automation::UserInterface& ui = automation::Apartment::Current().ui();
  const outside::ExcelApplication excel(arguments.oex.ToObject());
  excel.Application().SetStatusBar("Working Please Wait");
  ui.DoEvents();
  const std::optional<outside::ActDatabase> database = OpenContactDatabase(arguments.dbName);
  if (!database) return {};
  ui.SetMousePointer(automation::MousePointer::kHourglass);
  outside::ActRecordSet products = database->ListTable();
  products.SetScope(kProductList);
  products.MoveFirst();
  if (database->IsOpen()) {
    products.MoveFirst();
    // Each name goes in at row 18, pushing the earlier ones down: the list
    // ends up in reverse order, the first product lowest.
    int16_t inserted = 0;
    while (!products.IsEOF()) {
      excel.ActiveSheet().Rows("18:18").Select();
      excel.Selection().InsertShiftingDown();
      excel.ActiveSheet().Range("D18").SetValue(products.Data(kProductNameField));
      inserted = automation::ToInteger16(inserted + 1);
      ui.DoEvents();
      products.MoveNext();
    }
    products = {};
    database->Close();
    if (inserted >= 1) {
      // Rows reach 17 + 32,767: beyond a 16-bit number, within Excel's rows.
      const int32_t last_row = 17 + inserted;
      excel.ActiveSheet().Rows("18:" + automation::FormatVbInteger(last_row)).Select();
      excel.Selection().EntireRow().SetHidden(true);
    }
    globals.gProductRowCount += inserted;
  }
  ui.SetMousePointer(automation::MousePointer::kDefault);
  excel.Application().SetStatusBar("Ready");
  return {};
}

}  // namespace tw::act
