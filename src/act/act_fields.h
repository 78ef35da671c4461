// Field numbers, scopes and look-up modes of the ACT! database that several
// procedures pass to its record sets (outside/act.h). A number only one
// procedure uses stays beside that procedure.
#pragma once

#include <cstdint>

namespace tw::act {

// Every record's unique id: contacts, products, sales, notes.
inline constexpr int16_t kUniqueIdField = 1;
// A contact's company.
inline constexpr int16_t kCompanyField = 25;
// A product's name, in the product list.
inline constexpr int16_t kProductNameField = 26;
// The record set's scope that holds the products.
inline constexpr int16_t kProductList = 1;
// A record set's look-up that finds the records whose field begins with
// the text.
inline constexpr int16_t kLookupBeginsWith = 1;

}  // namespace tw::act
