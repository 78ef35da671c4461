// Errors as Excel raises them to automation clients: what Excel refuses is
// error 1004 with Excel's kind of description.
#pragma once

#include <string>
#include <string_view>

namespace tw::platform::excel {

// The source that Excel's errors carry.
inline constexpr std::string_view kExcelSource = "Microsoft Excel";

// Raises 1004 with `description`.
[[noreturn]] void RaiseExcel(std::string description);

// Raises 1004 "Unable to get the <property> property of the <class> class".
[[noreturn]] void RaiseUnableToGet(std::string_view property, std::string_view class_name);

// Raises 1004 "Unable to set the <property> property of the <class> class".
[[noreturn]] void RaiseUnableToSet(std::string_view property, std::string_view class_name);

// Raises 1004 "<method> method of <class> class failed".
[[noreturn]] void RaiseMethodFailed(std::string_view method, std::string_view class_name);

}  // namespace tw::platform::excel
