// Late-bound calls through a member table: name look-up, by-reference and
// named arguments, property get/put and the errors a caller meets.
#include <gtest/gtest.h>

#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/member_table.h"

namespace tw::automation {
namespace {

// A small object shaped like the ones the component calls: a property, a
// method that assigns its by-reference argument, one with optional and
// named parameters, and an indexed property.
class Counter : public Automatable<Counter> {
 public:
  std::string_view TypeName() const override { return "Counter"; }
  // The table is built once, on the first call, and shared by all Counters. That is why each
  // handler gets its object as a parameter instead of capturing one.
  static const MemberTable<Counter>& Members() {
    static const MemberTable<Counter> table = [] {
      MemberTable<Counter> t;
      t.Property(
          "Value", [](Counter& c, const CallArgs&) { return Variant(c.value); },
          [](Counter& c, const CallArgs&, const Variant& v) { c.value = v.ToLong(); });
      // The argument is copied before the slot is written, because a[0] may be the caller's own
      // variable and its old value would be lost. With value 3 and an argument of 10, the caller
      // ends up with 3 and the counter with 10.
      t.Method("Swap", {"Target"}, [](Counter& c, const CallArgs& a) {
        Variant old = a[0];
        a[0] = Variant(c.value);
        c.value = old.ToLong();
        return Variant();
      });
      // The 1 at the end makes Name the one required parameter. Shift is tested with Has and
      // Suffix read with Or, so the result shows which arguments arrived and in which place.
      t.Method(
          "Describe", {"Name", "Shift", "Suffix"},
          [](Counter&, const CallArgs& a) {
            return Variant(a[0].ToString() + "/" + (a.Has(1) ? a[1].ToString() : "none") + "/" +
                           a.Or(2, "-").ToString());
          },
          1);
      // The formulas give each index its own weight, so swapped indexes would show: with value 1,
      // Cell(2, 3) reads 123. Putting 10 there stores 10 + 2 + 3 = 15.
      t.IndexedProperty(
          "Cell", {"Row", "Column"},
          [](Counter& c, const CallArgs& a) { return Variant(c.value * 100 + a[0].ToLong() * 10 + a[1].ToLong()); },
          [](Counter& c, const CallArgs& a, const Variant& v) { c.value = v.ToLong() + a[0].ToLong() + a[1].ToLong(); });
      return t;
    }();
    return table;
  }
  int32_t value = 0;
};

// Records whether an assigned array arrived as the only reference to it.
class ArraySink : public Automatable<ArraySink> {
 public:
  std::string_view TypeName() const override { return "ArraySink"; }
  static const MemberTable<ArraySink>& Members() {
    static const MemberTable<ArraySink> table = [] {
      MemberTable<ArraySink> t;
      // SoleArray gives null when the array is not the callee's to take, so the flag records what
      // the setter was allowed to do. The getter exists to complete the property and returns an
      // empty value.
      t.Property(
          "Block", [](ArraySink&, const CallArgs&) { return Variant(); },
          [](ArraySink& s, const CallArgs&, const Variant& v) { s.handed_over = v.SoleArray() != nullptr; });
      return t;
    }();
    return table;
  }
  bool handed_over = false;
};

TEST(Dispatch, AValuePutByValueIsHandedOverAndASharedOneIsNot) {
  auto sink = std::make_shared<ArraySink>();
  // The array is a temporary that nobody else holds, so it should reach the setter unshared. An
  // extra copy of the Variant held on the way through Put would make this fail.
  Put(sink, "Block", MakeArray(SafeArray(2, 2)));
  EXPECT_TRUE(sink->handed_over) << "the callee may take the array's elements instead of copying them";

  const Variant kept = MakeArray(SafeArray(2, 2));
  Put(sink, "Block", kept);
  EXPECT_FALSE(sink->handed_over) << "the caller still holds it";

  Variant variable = MakeArray(SafeArray(2, 2));
  Arguments by_reference;
  by_reference.Ref(variable);
  // `variable` is the one holder of its array, so counting holders would allow a hand-over.
  // Passing by reference has to rule it out, or the callee could empty the caller's variable.
  sink->Invoke("Block", CallKind::kPut, by_reference);
  EXPECT_FALSE(sink->handed_over) << "a by-reference value stays the caller's";
  EXPECT_TRUE(variable.IsArray());
}

// Up to four arguments live inside the Arguments, more on the heap; either
// way copies and moves keep every slot, names and references included.
TEST(Dispatch, ArgumentListsOfAnyLengthSurviveCopiesAndMoves) {
  // The counts lie on both sides of the limit of four: 4 just fits inside, 5 is the first to need
  // the heap, and 0 checks the empty list.
  for (const size_t count : {size_t{0}, size_t{3}, size_t{4}, size_t{5}, size_t{9}}) {
    SCOPED_TRACE(count);
    Variant variable(int32_t{-1});
    Arguments original;
    for (size_t i = 0; i < count; ++i) {
      if (i == 1) {
        original.Ref(variable);
      } else if (i == 2) {
        // Forty characters are more than the usual small-string buffer holds, so the text lies on
        // the heap and a copy that merely shared its bytes would be exposed.
        original.Named("Name" + std::to_string(i), Variant(std::string(40, 'x')));
      } else {
        original.Value(Variant(static_cast<int32_t>(i)));
      }
    }
    auto expect_same = [&](Arguments& arguments) {
      ASSERT_EQ(arguments.slots().size(), count);
      for (size_t i = 0; i < count; ++i) {
        Arguments::Slot& slot = arguments.slots()[i];
        if (i == 1) {
          // Compares addresses, not values: a copied list must still point at the caller's
          // variable, not at a duplicate of it.
          EXPECT_EQ(slot.reference, &variable);
        } else if (i == 2) {
          EXPECT_EQ(slot.name, "Name2");
          EXPECT_EQ(slot.get(), Variant(std::string(40, 'x')));
        } else {
          EXPECT_EQ(slot.get(), Variant(static_cast<int32_t>(i)));
        }
      }
    };
    Arguments copy = original;
    expect_same(copy);
    Arguments moved = std::move(copy);
    expect_same(moved);
    // `copy` has been moved from by now, and `original` must not have noticed.
    expect_same(original);
    // Assigns over a list that already holds slots, so the old ones have to be replaced and not
    // added to.
    moved = original;
    expect_same(moved);
  }
}

TEST(Dispatch, MemberNamesIgnoreCase) {
  ObjectRef counter = std::make_shared<Counter>();
  Put(counter, "VALUE", Variant(7));
  EXPECT_EQ(Call(counter, "value").ToLong(), 7);
  EXPECT_EQ(Call(counter, "vAlUe").ToLong(), 7);
}

// Names are compared eight bytes at a time: the case of an ASCII letter is
// ignored at every position of names of every length, and nothing else is
// folded, not the neighbours of the letters nor letters outside ASCII.
TEST(Dispatch, NameComparisonFoldsOnlyAsciiLettersAtEveryPosition) {
  const std::string base = "abcdefghijklmnopqrstuvwxyz";
  // Twenty characters make two full blocks of eight and a partial one of four, so letters are
  // tried at both ends of a block and in the remainder.
  for (size_t length = 1; length <= 20; ++length) {
    const std::string name = base.substr(0, length);
    for (size_t at = 0; at < length; ++at) {
      std::string capital = name;
      capital[at] = static_cast<char>(capital[at] - 'a' + 'A');
      EXPECT_TRUE(SameName(name, capital)) << capital;
      // Names that compare equal must also hash equal, or a look-up by hash would miss a member
      // spelled in another case.
      EXPECT_EQ(NameHash(name), NameHash(capital)) << capital;
      std::string other = name;
      other[at] = '0';
      EXPECT_FALSE(SameName(name, other)) << other;
    }
    // The longer name agrees in every character of the shorter one, so the lengths have to be
    // compared too.
    EXPECT_FALSE(SameName(name, name + "a"));
  }
  // Apart from the last pair, these differ just in the bit 0x20 that separates "A" from "a": "@"
  // is 0x40 and "`" is 0x60, and the second bytes of the two accented letters are 0x89 and 0xA9. A
  // comparison that ignored that bit in all bytes would call them equal.
  const std::pair<std::string_view, std::string_view> unlike[] = {
      {"@", "`"}, {"[", "{"}, {"Z_", "z\x7f"}, {"\xc3\x89t\xc3\xa9", "\xc3\xa9t\xc3\xa9"}, {"\xc1", "\xe1"}, {"a", ""},
  };
  for (const auto& [a, b] : unlike) EXPECT_FALSE(SameName(a, b)) << a << " / " << b;
  // The T is folded here while the bytes of the accented letters around it already match.
  EXPECT_TRUE(SameName("\xc3\x89T\xc3\xa9", "\xc3\x89t\xc3\xa9"));
  EXPECT_TRUE(SameName("", ""));
}

// A table of many members finds each by any spelling and no other.
TEST(Dispatch, ManyMembersAreEachFoundByTheirOwnName) {
  struct Wide : Automatable<Wide> {
    std::string_view TypeName() const override { return "Wide"; }
    static const MemberTable<Wide>& Members() {
      static const MemberTable<Wide> table = [] {
        MemberTable<Wide> t;
        for (int32_t i = 0; i < 300; ++i) {
          t.Property("Member" + std::to_string(i), [i](Wide&, const CallArgs&) { return Variant(i); });
        }
        // Defining a name again replaces the earlier member instead of adding a second, so the
        // count below stays at 300.
        t.Property("Member7", [](Wide&, const CallArgs&) { return Variant("redefined"); });
        return t;
      }();
      return table;
    }
  };
  ObjectRef wide = std::make_shared<Wide>();
  for (int32_t i = 0; i < 300; ++i) {
    const Variant expected = i == 7 ? Variant("redefined") : Variant(i);
    EXPECT_EQ(Call(wide, "MEMBER" + std::to_string(i)), expected) << i;
  }
  EXPECT_EQ(wide->MemberNames().size(), 300u);
  try {
    // One past the last index, and it starts with the existing name Member30, so a match on a
    // prefix would be caught.
    Call(wide, "Member300");
    FAIL() << "Member300 was found";
  } catch (const AutomationError& error) {
    EXPECT_EQ(error.number(), vberr::kMemberNotSupported);
  }
}

TEST(Dispatch, ByReferenceArgumentIsChangedInTheCallersVariable) {
  ObjectRef counter = std::make_shared<Counter>();
  Put(counter, "Value", Variant(3));
  Variant mine(10);
  Arguments arguments;
  arguments.Ref(mine);
  Call(counter, "Swap", arguments);
  EXPECT_EQ(mine.ToLong(), 3);
  EXPECT_EQ(Call(counter, "Value").ToLong(), 10);
}

TEST(Dispatch, ByValueArgumentIsNotChanged) {
  ObjectRef counter = std::make_shared<Counter>();
  Variant mine(10);
  Arguments arguments;
  // Value gives the slot its own copy, so Swap writes 3-for-10 style exchanges into that copy and
  // `mine` keeps its 10.
  arguments.Value(mine);
  Call(counter, "Swap", arguments);
  EXPECT_EQ(mine.ToLong(), 10);
}

TEST(Dispatch, NamedAndOptionalArgumentsArePlacedByParameterName) {
  ObjectRef counter = std::make_shared<Counter>();
  struct Case {
    Arguments arguments;
    std::string expected;
  };
  std::vector<Case> cases;
  cases.push_back({Arguments{"a"}, "a/none/-"});
  cases.push_back({Arguments{"a", -4121}, "a/-4121/-"});
  // A named argument can skip parameters, come in any order and be spelled in any case. Skipped
  // ones count as omitted, and so does an explicit Variant::Missing() in the middle of the list.
  cases.push_back({Arguments().Value("a").Named("shift", -4121), "a/-4121/-"});
  cases.push_back({Arguments().Value("a").Named("Suffix", "z"), "a/none/z"});
  cases.push_back({Arguments().Named("Suffix", "z").Named("NAME", "b"), "b/none/z"});
  cases.push_back({Arguments{"a", Variant::Missing(), "z"}, "a/none/z"});
  for (Case& c : cases) EXPECT_EQ(Call(counter, "Describe", c.arguments).ToString(), c.expected);
}

TEST(Dispatch, IndexedPropertyGetAndPut) {
  ObjectRef counter = std::make_shared<Counter>();
  Put(counter, "Value", Variant(1));
  EXPECT_EQ(Call(counter, "Cell", {2, 3}).ToLong(), 123);
  Arguments indexes{2, 3};
  // The indexes travel in their own list and the new value separately, so the setter sees two
  // arguments and the value as its third parameter.
  Put(counter, "Cell", indexes, Variant(10));
  EXPECT_EQ(Call(counter, "Value").ToLong(), 15);
}

// Returns 0 when the call throws no AutomationError, so a call that wrongly succeeds fails the
// comparison with the expected number. It also checks that each error caught has a description.
int32_t DescribedErrorNumberOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const AutomationError& error) {
    EXPECT_FALSE(error.description().empty());
    return error.number();
  }
  return 0;
}

TEST(Dispatch, CallerErrorsCarryVisualBasicNumbers) {
  ObjectRef counter = std::make_shared<Counter>();
  EXPECT_EQ(DescribedErrorNumberOf([&] { Call(counter, "NoSuchMember"); }), vberr::kMemberNotSupported);
  EXPECT_EQ(DescribedErrorNumberOf([&] { Call(counter, "Swap", {1, 2}); }), vberr::kWrongArgumentCount);
  EXPECT_EQ(DescribedErrorNumberOf([&] { Call(counter, "Swap"); }), vberr::kArgumentNotOptional);
  EXPECT_EQ(DescribedErrorNumberOf([&] {
              Arguments a;
              a.Value("x").Named("Bogus", 1);
              Call(counter, "Describe", a);
            }),
            vberr::kWrongArgumentCount);
  // Swap is a method, so assigning to it is reported as a wrong argument count and not as a
  // missing member.
  EXPECT_EQ(DescribedErrorNumberOf([&] { Put(counter, "Swap", Variant(1)); }), vberr::kWrongArgumentCount);
  EXPECT_EQ(DescribedErrorNumberOf([&] { Call(ObjectRef(), "Value"); }), vberr::kObjectNotSet);
  // CallObject needs an object as the result, and Value yields a number.
  EXPECT_EQ(DescribedErrorNumberOf([&] { CallObject(counter, "Value"); }), vberr::kTypeMismatch);
}

TEST(Dispatch, MissingMemberErrorNamesTheObjectAndMember) {
  ObjectRef counter = std::make_shared<Counter>();
  try {
    Call(counter, "Frobnicate");
    FAIL();
  } catch (const AutomationError& error) {
    // The source is the object's TypeName, and the description joins it to the member's name as
    // the caller spelled it.
    EXPECT_EQ(error.source(), "Counter");
    EXPECT_NE(error.description().find("Counter.Frobnicate"), std::string::npos);
  }
}

TEST(Dispatch, ObjectIsReleasedWithItsLastHandle) {
  std::weak_ptr<Dispatch> watch;
  {
    ObjectRef counter = std::make_shared<Counter>();
    // A weak pointer watches the object without keeping it alive. After counter.reset() the
    // Variant `held` is the last owner, and the object goes when `held` leaves the block.
    watch = counter;
    Variant held(counter);
    counter.reset();
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace tw::automation
