// AddSalesdata, "Update into Sales/Opportunities": every filled quote line
// below the pick list's hidden rows becomes a sale of the tagged contact.
#include <optional>

#include "act/act_fields.h"
#include "act/act_login.h"
#include "act/contact_search.h"
#include "actions/procedures.h"
#include "automation/apartment.h"
#include "automation/clock.h"
#include "automation/error.h"
#include "automation/unicode.h"
#include "automation/vb_conversions.h"
#include "automation/vb_dates.h"
#include "component_globals.h"
#include "outside/excel.h"

namespace tw::act {

namespace {

using automation::Variant;

constexpr int32_t kFirstQuoteRow = 18;

// Sale fields. ACT!'s sales records keep the create, edit and quote
// date-times in 2, 3 and 4 and the sale date in 31: the stamps go there.
constexpr int16_t kCreateDateField = 2;
constexpr int16_t kEditDateField = 3;
constexpr int16_t kQuoteDateField = 4;
constexpr int16_t kSaleContactIdField = 25;
constexpr int16_t kProductIdField = 28;
constexpr int16_t kProbabilityField = 30;
constexpr int16_t kSaleDateField = 31;
constexpr int16_t kUnitsField = 32;
constexpr int16_t kUnitPriceField = 33;
constexpr int16_t kAmountField = 34;
constexpr int16_t kCloseDateField = 35;
constexpr int16_t kCertain = 100;

std::string Cell(char column, int32_t row) { return std::string(1, column) + automation::FormatVbInteger(row); }

Variant CellValue(const outside::ExcelApplication& excel, char column, int32_t row) {
  return excel.ActiveSheet().Range(Cell(column, row)).Value();
}

// A cell's value as a message quotes it.
std::string Quoted(const Variant& value) { return value.IsNull() ? "Null" : "\"" + value.ToString() + "\""; }

bool IsBlank(const Variant& value) { return value.IsEmpty() || (value.IsString() && value.StringRef().empty()); }

struct QuoteNumbers {
  int32_t units;
  double unit_price;
  double amount;
};

// Runs a Visual Basic conversion; false when the value does not convert.
template <class Conversion>
bool Converts(Conversion convert) {
  try {
    convert();
    return true;
  } catch (const automation::AutomationError& error) {
    const int32_t number = error.number();
    if (number == automation::vberr::kTypeMismatch || number == automation::vberr::kOverflow ||
        number == automation::vberr::kInvalidUseOfNull) {
      return false;
    }
    throw;
  }
}

// Tells the user which cell stopped the run.
std::nullopt_t ShowNotANumber(char column, int32_t row, const Variant& value, const char* what) {
  automation::ShowErrorMessage(
      "Cell " + Cell(column, row) + " holds " + Quoted(value) + ", which is not " + what +
          ". No sale was added for row " + automation::FormatVbInteger(row) +
          " or the rows below it; the sales of the rows above it were added.");
  return std::nullopt;
}

// The line's numbers, converted before anything is added so a line that
// does not convert leaves no half-made sale. nullopt, after telling the
// user which cell it is, when one does not convert.
std::optional<QuoteNumbers> ReadQuoteNumbers(const outside::ExcelApplication& excel, int32_t row) {
  QuoteNumbers numbers{};
  const Variant units = CellValue(excel, 'C', row);
  if (!Converts([&] { numbers.units = units.ToLong(); })) return ShowNotANumber('C', row, units, "a number of units");
  const Variant unit_price = CellValue(excel, 'L', row);
  if (!Converts([&] { numbers.unit_price = unit_price.ToDouble(); })) {
    return ShowNotANumber('L', row, unit_price, "a number");
  }
  const Variant amount = CellValue(excel, 'M', row);
  if (!Converts([&] { numbers.amount = amount.ToDouble(); })) return ShowNotANumber('M', row, amount, "a number");
  return numbers;
}

// Sale field 28: the first product of the list whose name, lower-cased,
// is the line's product name; the walk ends after it.
void SetMatchingProduct(const outside::ActRecordSet& products, const outside::ActRecordSet& sales,
                        const std::string& product_name) {
  automation::Variant search(product_name);
  products.Lookup(kProductNameField, search, kLookupBeginsWith);
  products.MoveFirst();
  while (!products.IsEOF()) {
    if (automation::LowercaseSimple(JoinedText(products.Data(kProductNameField))) == product_name) {
      sales.SetData(kProductIdField, products.Data(kUniqueIdField));
      products.MoveLast();
    }
    products.MoveNext();
  }
}

// ACT!'s reason for refusing a step of the line, and what became of it.
void ShowRefusedLine(const outside::ActRecordSet& sales, int32_t row, const std::string& product,
                     const std::string& outcome) {
  automation::ShowErrorMessage("error! " + sales.LastError() + "\nRow " + automation::FormatVbInteger(row) +
                               " of the quote (" + product + ") " + outcome);
}

// Saves the new sale, goes to it and ties it to the contact. The first step
// ACT! refuses ends the line with its reason: a sale that was not saved is
// neither gone to nor tied, since the set's current record is then another
// sale, perhaps another contact's.
void SaveSale(const outside::ActRecordSet& sales, const Variant& contact_id, int32_t row,
              const std::string& product) {
  const std::string saved = sales.Update();
  if (sales.Error()) return ShowRefusedLine(sales, row, product, "was not recorded in ACT!.");
  sales.Goto(saved);
  if (!sales.Error()) sales.AssociateWithContact(contact_id);
  if (sales.Error()) {
    ShowRefusedLine(sales, row, product, "was recorded in ACT! as sale " + saved + " but is not tied to the contact.");
  }
}

void AddSale(const outside::ExcelApplication& excel, const outside::ActRecordSet& sales,
             const outside::ActRecordSet& products, const Variant& contact_id, int32_t row,
             const QuoteNumbers& numbers) {
  sales.Add();
  products.SetScope(kProductList);
  const std::string product = CellValue(excel, 'D', row).ToString();
  SetMatchingProduct(products, sales, automation::LowercaseSimple(product));
  for (int16_t field : {kCreateDateField, kEditDateField, kQuoteDateField}) {
    sales.SetData(field, automation::FormatVbDate(automation::VbNow()));
  }
  sales.SetData(kSaleContactIdField, contact_id);
  sales.SetData(kProbabilityField, kCertain);
  sales.SetData(kSaleDateField, automation::FormatVbDate(automation::VbToday()));
  sales.SetData(kUnitsField, numbers.units);
  sales.SetData(kUnitPriceField, numbers.unit_price);
  sales.SetData(kAmountField, numbers.amount);
  sales.SetData(kCloseDateField, automation::FormatShortDate(automation::VbToday()));
  SaveSale(sales, contact_id, row, product);
}

}  // namespace

std::string AddSalesdata(actions::ProcedureArguments& arguments) {
  const std::optional<outside::ActDatabase> database = OpenContactDatabase(arguments.dbName);
  if (!database) return {};
  automation::UserInterface& ui = automation::Apartment::Current().ui();
  ui.SetMousePointer(automation::MousePointer::kHourglass);
  const outside::ExcelApplication excel(arguments.oex.ToObject());
  {
    const outside::ActRecordSet sales = database->Sales();
    const outside::ActRecordSet contacts = database->Contact();
    const outside::ActRecordSet products = database->ListTable();
    const std::string search_text = ContactSearchText(arguments.text);
    // Sales tied to whatever record the set holds would land on an
    // unrelated contact, or on none.
    if (!LookUpContacts(contacts, search_text)) {
      ShowNoContactMatches(arguments.text, search_text);
    } else {
      const int16_t last_row = automation::ToInteger16(excel.ActiveSheet().Range("D19").CurrentRegion().Rows().Count());
      const int16_t first_row = automation::ToInteger16(Globals().gProductRowCount + kFirstQuoteRow);
      for (int32_t row = first_row; row <= last_row; ++row) {
        if (IsBlank(CellValue(excel, 'D', row))) continue;
        const std::optional<QuoteNumbers> numbers = ReadQuoteNumbers(excel, row);
        if (!numbers) break;
        AddSale(excel, sales, products, contacts.Data(kUniqueIdField), row, *numbers);
      }
    }
  }
  ui.SetMousePointer(automation::MousePointer::kDefault);
  excel.Application().SetStatusBar("Ready");
  ui.DoEvents();
  return {};
}

}  // namespace tw::act
