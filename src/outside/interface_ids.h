// The published interface identifiers of the applications' main objects,
// by which a late-bound object is accepted as that application.
#pragma once

namespace tw::outside {

inline constexpr const char* kExcelApplicationId = "{000208D5-0000-0000-C000-000000000046}";
inline constexpr const char* kWordApplicationId = "{00020970-0000-0000-C000-000000000046}";
inline constexpr const char* kOutlookApplicationId = "{00063001-0000-0000-C000-000000000046}";

}  // namespace tw::outside
