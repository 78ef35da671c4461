// Word, as the component drives it. Every member the component calls on
// Word is named once, here.
#pragma once

#include <cstdint>
#include <string>

#include "outside/outside_object.h"

namespace tw::outside {

class WordRange : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  void Delete() const;
  void InsertAfter(std::string text) const;
};

class WordTable : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  // The range of the cell at a 1-based row and column (Cell(r, c).Range).
  WordRange CellRange(int32_t row, int32_t column) const;
};

class WordDocument : public OutsideObject {
 public:
  using OutsideObject::OutsideObject;
  std::string Path() const;
  std::string Name() const;
  std::string FullName() const;
  // Tables.Add(range, rows, columns, DefaultTableBehavior, AutoFitBehavior).
  WordTable AddTable(const WordRange& range, int32_t rows, int32_t columns, int32_t default_behavior,
                     int32_t autofit_behavior) const;
};

class WordApplication : public OutsideObject {
 public:
  WordApplication() = default;
  // Raises 13 when `object` is not Word's application and 91 when Nothing.
  explicit WordApplication(const ObjectRef& object);

  WordDocument ActiveDocument() const;
  void SetVisible(bool visible) const;
  WordRange SelectionRange() const;  // Selection.Range
};

}  // namespace tw::outside
