/*
 * Drives Word by member name. The methods forward to a get, set or call on the object the base
 * class holds, and a returned object is wrapped in the matching type, so a chain from application
 * to document to table to cell range is a series of separate calls.
 */
#include "outside/word.h"

#include "outside/interface_ids.h"

namespace tw::outside {

// Both edits go through GetWith, and whatever it returns is dropped.
void WordRange::Delete() const { GetWith("Delete"); }
void WordRange::InsertAfter(std::string text) const { GetWith("InsertAfter", std::move(text)); }

WordRange WordTable::CellRange(int32_t row, int32_t column) const {
  automation::Arguments none;
  return WordRange(automation::CallObject(GetObjectWith("Cell", row, column), "Range", none));
}

std::string WordDocument::Path() const { return Get("Path").ToString(); }
std::string WordDocument::Name() const { return Get("Name").ToString(); }
std::string WordDocument::FullName() const { return Get("FullName").ToString(); }
WordTable WordDocument::AddTable(const WordRange& range, int32_t rows, int32_t columns, int32_t default_behavior,
                                 int32_t autofit_behavior) const {
  return WordTable(
      automation::CallObject(GetObject("Tables"), "Add", {range.object(), rows, columns, default_behavior, autofit_behavior}));
}

// RequireInterface runs before the base is built, so a rejected object never becomes a
// WordApplication.
WordApplication::WordApplication(const ObjectRef& object)
    : OutsideObject(RequireInterface(object, kWordApplicationId, "Word's application")) {}

WordDocument WordApplication::ActiveDocument() const { return WordDocument(GetObject("ActiveDocument")); }
void WordApplication::SetVisible(bool visible) const { Set("Visible", visible); }
WordRange WordApplication::SelectionRange() const {
  return WordRange(automation::CallObject(GetObject("Selection"), "Range"));
}

}  // namespace tw::outside
