// The runtime's Windows backend against real COM: runtime objects exported
// as IDispatch and called back through ComObject, so every value, by-reference
// argument and error crosses IDispatch::Invoke both ways; and the system's own
// classes created through the class registry's fallback.
#include <gtest/gtest.h>
#include <objbase.h>

#include "automation/error.h"
#include "automation/member_table.h"
#include "automation/registry.h"
#include "automation/windows/com_classes.h"
#include "automation/windows/com_object.h"
#include "automation/windows/com_variant.h"
#include "automation/windows/exported_object.h"
#include "automation/windows/wide_text.h"

namespace tw::automation::com {
namespace {

// A runtime object with a member of each kind the bridges carry.
class Ledger : public Automatable<Ledger> {
 public:
  std::string_view TypeName() const override { return "Ledger"; }
  static const MemberTable<Ledger>& Members() {
    // Built once, on the first call, and then shared by every Ledger; the functions in it get the
    // object as their first argument instead of capturing it.
    static const MemberTable<Ledger> table = [] {
      MemberTable<Ledger> t;
      // Doubles the caller's variable and returns what it held.
      t.Method("Twice", {"value"}, [](Ledger&, const CallArgs& a) {
        // The copy has to be taken before the assignment, since a[0] is the caller's own variable.
        // For 21 the caller gets 21 back and finds 42 in the variable.
        Variant before = a[0];
        a[0] = Variant(a[0].ToLong() * 2);
        return before;
      });
      t.Method("Join", {"first", "second"},
               [](Ledger&, const CallArgs& a) { return Variant(a[0].ToString() + "|" + a[1].ToString()); });
      // The return type is spelled out because the body never returns; without it the lambda would
      // be deduced as void. The umlaut in the message shows whether text survives the change of
      // encoding.
      t.Method("Refuse", {}, [](Ledger&, const CallArgs&) -> Variant {
        Raise(vberr::kApplicationDefined, "Ledger", "Sheet name refused: Mülheim");
      });
      t.Property(
          "Owner", [](Ledger& self, const CallArgs&) { return Variant(self.owner_); },
          [](Ledger& self, const CallArgs&, const Variant& value) { self.owner_ = value.ToString(); });
      t.Method("Grid", {}, [](Ledger&, const CallArgs&) {
        // Two rows and three columns with both lower bounds 1. The four assigned elements differ
        // in type, and (1,3) and (2,2) are left unset so that Empty elements cross as well.
        SafeArray grid(2, 3, 1, 1);
        grid.at(1, 1) = Variant("a");
        grid.at(2, 3) = Variant(3.5);
        grid.at(1, 2) = Variant(static_cast<int16_t>(7));
        grid.at(2, 1) = Variant::Date(45000.5);
        return MakeArray(std::move(grid));
      });
      t.Method("Echo", {"value"}, [](Ledger&, const CallArgs& a) { return a[0]; });
      return t;
    }();
    return table;
  }

 private:
  std::string owner_;
};

// COM is started on the test's thread before each body and closed after it. Objects held in a
// body's local variables are released when the body ends, which comes before TearDown.
class ComBridge : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }

  // The ledger as a COM client of its IDispatch sees it.
  ObjectRef ThroughCom() {
    IDispatch* exported = ExportedObject::Create(std::make_shared<Ledger>());
    ObjectRef object = std::make_shared<ComObject>(exported);
    // Gives up the reference that Create returned. ComObject holds its own by then, so this has to
    // come after it is constructed.
    exported->Release();
    return object;
  }
};

TEST_F(ComBridge, ByReferenceArgumentsComeBackChanged) {
  ObjectRef ledger = ThroughCom();
  Variant amount(int32_t{21});
  Arguments arguments;
  // Ref passes the variable itself, so the changed value can be written back into `amount` once
  // the call returns.
  arguments.Ref(amount);
  // The member is declared as "Twice"; names are matched without regard to case.
  EXPECT_EQ(Call(ledger, "twice", arguments), Variant(int32_t{21}));
  EXPECT_EQ(amount, Variant(int32_t{42}));
}

TEST_F(ComBridge, NamedArgumentsFindTheirParameters) {
  ObjectRef ledger = ThroughCom();
  Arguments arguments;
  // Given in reverse order and with different capitals, so "a|b" can only come from matching by
  // name and not by position.
  arguments.Named("second", Variant("b")).Named("First", Variant("a"));
  EXPECT_EQ(Call(ledger, "Join", arguments).ToString(), "a|b");
}

TEST_F(ComBridge, ValuesKeepTheirTypes) {
  ObjectRef ledger = ThroughCom();
  // 70000 does not fit in 16 bits, and the emoji needs two UTF-16 units, so a conversion that
  // narrows the number or treats each unit as a character of its own would show here.
  for (const Variant& value :
       {Variant(), Variant::Null(), Variant(true), Variant(static_cast<int16_t>(-7)), Variant(int32_t{70000}),
        Variant(2.25), Variant::Date(45000.75), Variant("Größe 😀"), Variant::Nothing()}) {
    EXPECT_EQ(Call(ledger, "Echo", {value}), value) << TypeNameOf(value.type());
  }
}

TEST_F(ComBridge, TwoDimensionalArraysKeepBoundsAndElements) {
  ObjectRef ledger = ThroughCom();
  const Variant result = Call(ledger, "Grid");
  ASSERT_TRUE(result.IsArray());
  const SafeArray& grid = result.ArrayValue();
  EXPECT_EQ(grid.dimensions(), 2);
  EXPECT_EQ(grid.rows(), 2);
  EXPECT_EQ(grid.columns(), 3);
  // The lower bound has to cross along with the sizes; if it came back as 0, the subscripts below
  // would reach other elements.
  EXPECT_EQ(grid.lower_row(), 1);
  EXPECT_EQ(grid.at(1, 1), Variant("a"));
  EXPECT_EQ(grid.at(1, 2), Variant(static_cast<int16_t>(7)));
  EXPECT_EQ(grid.at(2, 1), Variant::Date(45000.5));
  EXPECT_EQ(grid.at(2, 3), Variant(3.5));
  EXPECT_TRUE(grid.at(1, 3).IsEmpty());
}

TEST_F(ComBridge, PropertiesCanBeSetAndRead) {
  ObjectRef ledger = ThroughCom();
  // Put reaches the property's setter, and the call without arguments on the next line reaches its
  // getter.
  Put(ledger, "Owner", Variant("Ana"));
  EXPECT_EQ(Call(ledger, "Owner").ToString(), "Ana");
}

TEST_F(ComBridge, ErrorsKeepNumberSourceAndDescription) {
  ObjectRef ledger = ThroughCom();
  try {
    Call(ledger, "Refuse");
    // Reached when the call raises nothing; without it a missing error would pass unnoticed.
    FAIL() << "no error";
  } catch (const AutomationError& error) {
    EXPECT_EQ(error.number(), vberr::kApplicationDefined);
    EXPECT_EQ(error.source(), "Ledger");
    EXPECT_EQ(error.description(), "Sheet name refused: Mülheim");
  }
  try {
    // An unknown name has to come back as Visual Basic's own error number, not as a bare COM
    // status.
    Call(ledger, "NoSuchMember");
    FAIL() << "no error";
  } catch (const AutomationError& error) {
    EXPECT_EQ(error.number(), vberr::kMemberNotSupported);
  }
}

// What a script engine reads: DISP_E_EXCEPTION with scode 0x800A0000 | number.
TEST_F(ComBridge, ExportedErrorsCarryVisualBasicStatus) {
  // Talks to IDispatch directly, without ComObject, to see the raw status before it is turned back
  // into an AutomationError.
  IDispatch* ledger = ExportedObject::Create(std::make_shared<Ledger>());
  std::wstring name = L"Refuse";
  // GetIDsOfNames takes pointers to writable wide strings, so the name lives in a local wstring
  // that outlasts the call.
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  ASSERT_EQ(ledger->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  DISPPARAMS none{};
  EXCEPINFO exception{};
  VARIANT result;
  // A VARIANT starts with undefined contents and has to be set to empty before a callee may store
  // into it.
  VariantInit(&result);
  EXPECT_EQ(ledger->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, &result, &exception, nullptr),
            DISP_E_EXCEPTION);
  // 1004 is 0x3EC, which gives 0x800A03EC. SCODE is signed, hence the cast before comparing.
  EXPECT_EQ(static_cast<uint32_t>(exception.scode), 0x800A03ECu);  // 1004
  EXPECT_EQ(FromBstr(exception.bstrSource), "Ledger");
  // Whoever calls Invoke owns the strings returned in EXCEPINFO and has to free them.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  ledger->Release();
}

TEST_F(ComBridge, RuntimeObjectsCrossBackAsThemselves) {
  auto ledger = std::make_shared<Ledger>();
  VARIANT value;
  VariantInit(&value);
  ToVariant(Variant(ObjectRef(ledger)), &value);
  EXPECT_EQ(V_VT(&value), VT_DISPATCH);
  // Compares the object's address: the way back recognizes the exported runtime object and returns
  // it, instead of a ComObject around it.
  EXPECT_EQ(FromVariant(value).ObjectValue(), ledger);  // not wrapped twice
  // Releases the reference that ToVariant stored in the VARIANT; FromVariant leaves it in place.
  VariantClear(&value);
}

TEST_F(ComBridge, TheSystemsOwnClassesThroughTheRegistry) {
  // From here a ProgID that the registry does not know is looked up among the system's COM
  // classes.
  UseComClassesForUnknownProgIds();
  ObjectRef files = CreateObject("Scripting.FileSystemObject");
  EXPECT_EQ(Call(files, "BuildPath", {Variant("C:\\Lists"), Variant("Accounts.xml")}).ToString(),
            "C:\\Lists\\Accounts.xml");
  try {
    CreateObject("ACTOLE.DATABASE");
    FAIL() << "created an application that is not installed";
  } catch (const AutomationError& error) {
    EXPECT_EQ(error.number(), vberr::kCannotCreateObject);
    // The message has to name the class that could not be created, not just carry the number.
    EXPECT_NE(error.description().find("ACTOLE.DATABASE"), std::string::npos);
  }
  // The registry is shared by the whole process, so the fallback is taken out again for tests that
  // run later.
  ClassRegistry::Instance().SetFallback(nullptr);
}

}  // namespace
}  // namespace tw::automation::com
