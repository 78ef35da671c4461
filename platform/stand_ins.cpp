/*
 * Hands one settings object to the registration function of each platform module, so they all work
 * from the same home. Scripts can create these classes by ProgID only after this has run.
 */
#include "platform/stand_ins.h"

#include "platform/act/act_stand_in.h"
#include "platform/ado/ado_stand_in.h"
#include "platform/browser/browser_stand_in.h"
#include "platform/excel/excel_stand_in.h"
#include "platform/odbc/data_source_enumerator.h"
#include "platform/outlook/outlook_stand_in.h"
#include "platform/scripting/file_system_object.h"
#include "platform/word/word_stand_in.h"

namespace tw::platform {

void RegisterStandIns(const StandInSettings& settings) {
  act::Register(settings);
  excel::Register(settings);
  word::Register(settings);
  outlook::Register(settings);
  browser::Register(settings);
  odbc::Register(settings);
  scripting::Register(settings);
  ado::Register(settings);
}

}  // namespace tw::platform
