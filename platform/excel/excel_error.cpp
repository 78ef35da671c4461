/*
 * Composes the descriptions of Excel's refusals and raises them. The three phrase helpers only
 * build a sentence and pass it to RaiseExcel, the one place that sets the number and source;
 * control does not come back to the caller.
 */
#include "platform/excel/excel_error.h"

#include "automation/error.h"

namespace tw::platform::excel {

void RaiseExcel(std::string description) {
  automation::Raise(automation::vberr::kApplicationDefined, std::string(kExcelSource), std::move(description));
}

void RaiseUnableToGet(std::string_view property, std::string_view class_name) {
  RaiseExcel("Unable to get the " + std::string(property) + " property of the " + std::string(class_name) + " class");
}

void RaiseUnableToSet(std::string_view property, std::string_view class_name) {
  RaiseExcel("Unable to set the " + std::string(property) + " property of the " + std::string(class_name) + " class");
}

// "Add" and "Sheets" give "Add method of Sheets class failed".
void RaiseMethodFailed(std::string_view method, std::string_view class_name) {
  RaiseExcel(std::string(method) + " method of " + std::string(class_name) + " class failed");
}

}  // namespace tw::platform::excel
