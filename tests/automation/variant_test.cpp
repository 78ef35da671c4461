// Visual Basic's conversions as the Variant applies them to each type.
#include <gtest/gtest.h>

#include <utility>

#include "automation/error.h"
#include "automation/variant.h"

namespace tw::automation {
namespace {

// Runs `f` and hands back the number of the AutomationError it raises, with 0 standing for no
// error, so one EXPECT_EQ covers both outcomes. An exception of another type passes through and
// fails the test.
int32_t ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const AutomationError& e) {
    return e.number();
  }
  return 0;
}

TEST(Variant, ToStringPerType) {
  struct Case {
    Variant value;
    std::string text;
  } cases[] = {
      {Variant(), ""},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant(int16_t{-12}), "-12"},
      {Variant(1001), "1001"},
      {Variant(2.5), "2.5"},
      {Variant(1001.0), "1001"},
      {Variant("text"), "text"},
      {Variant::Date(46373.0), "12/17/2026"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.ToString(), c.text) << TypeNameOf(c.value.type());
}

TEST(Variant, NumericConversions) {
  // Blanks around the text and the grouping comma are skipped, so "  1,234 " reads as 1234.
  EXPECT_EQ(Variant("  1,234 ").ToLong(), 1234);
  EXPECT_EQ(Variant("2.5").ToInteger(), 2);  // rounds half to even
  EXPECT_EQ(Variant("3.5").ToInteger(), 4);
  // True is -1 in Visual Basic, not 1 as a C++ bool would convert.
  EXPECT_EQ(Variant(true).ToInteger(), -1);
  EXPECT_EQ(Variant().ToDouble(), 0.0);
  EXPECT_TRUE(Variant("true").ToBoolean());
  EXPECT_FALSE(Variant("0").ToBoolean());
  EXPECT_DOUBLE_EQ(Variant("12/17/2026").ToDate(), 46373.0);
}

TEST(Variant, ConversionErrors) {
  // 32768 is one past the largest 16-bit value. The range check follows rounding, which is why the
  // next line, although below -32768, raises nothing.
  EXPECT_EQ(ErrorOf([] { Variant(32768).ToInteger(); }), vberr::kOverflow);
  EXPECT_EQ(ErrorOf([] { Variant(-32768.5).ToInteger(); }), 0);  // rounds to -32768
  EXPECT_EQ(ErrorOf([] { Variant(-32769).ToInteger(); }), vberr::kOverflow);
  EXPECT_EQ(ErrorOf([] { Variant(3e9).ToLong(); }), vberr::kOverflow);
  EXPECT_EQ(ErrorOf([] { Variant("abc").ToLong(); }), vberr::kTypeMismatch);
  EXPECT_EQ(ErrorOf([] { Variant("").ToDouble(); }), vberr::kTypeMismatch);
  EXPECT_EQ(ErrorOf([] { Variant::Null().ToString(); }), vberr::kInvalidUseOfNull);
  EXPECT_EQ(ErrorOf([] { Variant("not a date").ToDate(); }), vberr::kTypeMismatch);
  // Nothing is an object value that refers to no object, so it has an error of its own; a plain
  // number is the wrong type altogether.
  EXPECT_EQ(ErrorOf([] { Variant::Nothing().ToObject(); }), vberr::kObjectNotSet);
  EXPECT_EQ(ErrorOf([] { Variant(1).ToObject(); }), vberr::kTypeMismatch);
}

TEST(Variant, ArraysKeepTheirBoundsAndRejectOutsideSubscripts) {
  // Bounds start at 1 unless given, so rows 1 to 2 and columns 1 to 3 exist, and rows 0 and 3 are
  // refused below.
  SafeArray block(2, 3);
  block.at(1, 1) = Variant("a");
  block.at(2, 3) = Variant(5);
  // as_const picks the reading form of at(), which gives Empty for an element that was never
  // assigned.
  EXPECT_EQ(std::as_const(block).at(2, 3), Variant(5));
  EXPECT_TRUE(std::as_const(block).at(1, 3).IsEmpty());
  EXPECT_EQ(ErrorOf([&] { block.at(0, 1); }), vberr::kSubscriptOutOfRange);
  EXPECT_EQ(ErrorOf([&] { block.at(3, 1); }), vberr::kSubscriptOutOfRange);
  // A vector of two elements ends at subscript 1, so 2 is already outside.
  SafeArray names = SafeArray::Vector(2);
  names.at(1) = Variant("second");
  EXPECT_EQ(names.dimensions(), 1);
  EXPECT_EQ(ErrorOf([&] { names.at(2); }), vberr::kSubscriptOutOfRange);
  Variant held = MakeArray(std::move(block));
  EXPECT_EQ(held.ArrayValue().at(1, 1).ToString(), "a");
}

TEST(Variant, ArraysMadeFromRowsKeepShortRowsShortAndReadThePastAsEmpty) {
  std::vector<VariantRow> rows(3);
  rows[1] = {Variant(), Variant("b")};
  rows[2] = {Variant(1), Variant(2), Variant(3)};
  // Three rows of 0, 2 and 3 values are placed under a width of 4, with both lower bounds 0.
  SafeArray block = SafeArray::FromRows(std::move(rows), 4, 0, 0);
  EXPECT_EQ(block.rows(), 3);
  EXPECT_EQ(block.columns(), 4);
  EXPECT_EQ(block.StoredRow(0).size(), 0u);
  EXPECT_EQ(std::as_const(block).at(1, 1), Variant("b"));
  EXPECT_TRUE(std::as_const(block).at(1, 3).IsEmpty());
  // The declared width sets the limit, not the stored length: column 3 reads as Empty, column 4 is
  // an error.
  EXPECT_EQ(ErrorOf([&] { std::as_const(block).at(1, 4); }), vberr::kSubscriptOutOfRange);
  // Writing through the non-const at() lengthens the stored row up to the column written, here
  // from 0 to 4 values.
  block.at(0, 3) = Variant("grown");
  EXPECT_EQ(block.StoredRow(0).size(), 4u);
  EXPECT_EQ(block.TakeRow(2).size(), 3u);
  EXPECT_TRUE(std::as_const(block).at(2, 0).IsEmpty());

  // A row longer than the declared width, 3 values against 2, is refused when the array is made.
  std::vector<VariantRow> too_long(1, VariantRow(3));
  EXPECT_EQ(ErrorOf([&] { SafeArray::FromRows(std::move(too_long), 2); }), vberr::kSubscriptOutOfRange);
}

TEST(Variant, OnlyTheSoleHolderOfAnArrayMayTakeItApart) {
  Variant held = MakeArray(SafeArray(1, 1));
  EXPECT_NE(held.SoleArray(), nullptr);
  {
    // Copying a Variant shares its array, so neither holder may take it apart until the inner
    // scope ends and drops the copy.
    const Variant sharer = held;
    EXPECT_EQ(held.SoleArray(), nullptr);
    EXPECT_EQ(sharer.SoleArray(), nullptr);
  }
  EXPECT_NE(held.SoleArray(), nullptr);
  EXPECT_EQ(Variant("text").SoleArray(), nullptr);
}

}  // namespace
}  // namespace tw::automation
