/*
 * Fills a new database with made-up records whose amount is set by a LargeDatabaseShape.
 * CreateLargeDatabase hands CreateDatabase a callback that runs Generator::Fill, which writes one
 * record set after another, each through a RecordWriter. A single random generator feeds all of
 * them, so adding, removing or reordering a draw changes the data that follows it. Links between
 * records rest on contact and product IDs running from 1 in the order of insertion.
 */
#include "platform/act/large_database.h"

#include <array>
#include <random>
#include <string>
#include <vector>

#include "automation/variant.h"
#include "automation/vb_dates.h"
#include "platform/act/act_schema.h"
#include "platform/act/field_values.h"
#include "platform/act/record_kinds.h"

namespace tw::platform::act {

using automation::Variant;

namespace {

constexpr std::array<std::string_view, 12> kFirstWords = {"Acme",   "Blue",  "Crown", "Delta",  "Eagle", "Falcon",
                                                          "Granite", "Harbor", "Iron", "Juniper", "Keystone", "Lumière"};
constexpr std::array<std::string_view, 8> kSecondWords = {"Analytics", "Builders", "Catering", "Design",
                                                          "Engineering", "Foods", "Logistics", "Media"};
constexpr std::array<std::string_view, 4> kSuffixes = {"Ltd", "Inc", "& Co", "GmbH"};

// Fills one record of `kind` through its insert statement: `values` by
// field number, everything else empty.
class RecordWriter {
 public:
  RecordWriter(Connection& connection, SetName set) : connection_(connection), kind_(KindOf(set)) {}

  void Write(const std::vector<std::pair<int16_t, Variant>>& values) {
    std::vector<Variant> row(kind_.fields.size());
    // Each field number must belong to the kind, since its index is used unchecked. Fields not
    // named in `values` stay Empty and are bound as NULL.
    for (const auto& [field, value] : values) row[static_cast<size_t>(kind_.IndexOf(field))] = value;
    auto insert = connection_.Cached(kind_.insert);
    int parameter = 0;
    for (size_t i = 0; i < kind_.fields.size(); ++i) {
      // The unique ID is not bound, so parameters are numbered apart from fields: a field listed
      // after the ID takes a parameter one lower than its place in the list. The order must match
      // the placeholders in kind_.insert.
      if (kind_.fields[i].id != kUniqueIdField) BindField(*insert, ++parameter, row[i]);
    }
    insert->Step();
  }

 private:
  Connection& connection_;
  const RecordKind& kind_;
};

class Generator {
 public:
  Generator(const LargeDatabaseShape& shape, uint32_t seed) : shape_(shape), random_(seed) {}

  void Fill(Connection& connection) {
    // Contacts and products come first because sales, notes and activities refer to them by ID.
    WriteContacts(connection);
    WriteProducts(connection);
    WriteSales(connection);
    WriteNotes(connection);
    WriteActivities(connection);
  }

 private:
  // Gives 0 to below - 1, so `below` must be at least 1; callers with a variable count test for
  // zero first.
  int32_t Pick(int32_t below) { return std::uniform_int_distribution<int32_t>(0, below - 1)(random_); }
  Variant Day() {
    // The offset runs from 0 to 2189 days, which gives dates from 2020-01-01 to 2025-12-29, at
    // midnight.
    return Variant::Date(automation::MakeDate(2020, 1, 1) + Pick(6 * 365));
  }
  // Record r goes to a contact so that every contact gets its share.
  Variant ContactOf(int32_t record) const {
    // With 3 contacts, records 0, 1, 2 and 3 go to contacts 1, 2, 3 and 1. Without contacts the
    // link stays Empty, which also avoids a division by zero.
    return shape_.contacts > 0 ? Variant(record % shape_.contacts + 1) : Variant();
  }

  void WriteContacts(Connection& connection) {
    RecordWriter contacts(connection, SetName::kContact);
    for (int32_t i = 0; i < shape_.contacts; ++i) {
      // Integer division puts contacts 0 to 3 in company 0 and 4 to 7 in company 1. The second
      // word moves on only after all twelve first words: company 13 becomes "Blue Builders 13
      // Inc". The number in the name keeps companies apart when the words repeat.
      const int32_t company = i / 4;
      const std::string name = std::string(kFirstWords[company % kFirstWords.size()]) + " " +
                               std::string(kSecondWords[(company / kFirstWords.size()) % kSecondWords.size()]) + " " +
                               std::to_string(company) + " " + std::string(kSuffixes[company % kSuffixes.size()]);
      // A braced list is evaluated from left to right, so the order of the entries that call Pick
      // is also the order of the draws.
      contacts.Write({{25, Variant(name)},
                      {26, Variant("Contact " + std::to_string(i + 1))},
                      {27, Variant(std::to_string(1 + Pick(999)) + " Market Street")},
                      {30, Variant("Springfield")},
                      {31, Variant("IL")},
                      {32, Variant(std::to_string(60000 + Pick(999)))},
                      {35, Variant("(217) 555-" + std::to_string(1000 + Pick(8999)))},
                      {94, Variant("www.company" + std::to_string(company) + ".example")}});
    }
  }

  void WriteProducts(Connection& connection) {
    RecordWriter products(connection, SetName::kListTable);
    for (int32_t i = 0; i < shape_.products; ++i) {
      // The price is drawn in hundredths, from 5.00 to 504.99; dividing by 100.0 keeps the
      // fraction that integer division would drop.
      products.Write({{25, Variant(int32_t{1})},
                      {26, Variant("Product " + std::to_string(i + 1))},
                      {27, Variant(5.0 + Pick(50000) / 100.0)}});
    }
  }

  void WriteSales(Connection& connection) {
    RecordWriter sales(connection, SetName::kSales);
    for (int32_t r = 0; r < shape_.sales; ++r) {
      // Without products this is 0 and no draw is made; the product link is then Empty and the
      // name reads "Product 0". Otherwise the number is both the product's ID and the number in
      // the name that WriteProducts gave it.
      const int32_t product = shape_.products > 0 ? 1 + Pick(shape_.products) : 0;
      const int32_t units = 1 + Pick(20);
      // Drawn anew for each sale and not looked up in the product list, so it can differ from the
      // product's own price; the total below is worked out from this one.
      const double price = 5.0 + Pick(50000) / 100.0;
      // One draw fills all the date fields, so the dates within a sale agree.
      const Variant day = Day();
      sales.Write({{25, ContactOf(r)},
                   {28, product > 0 ? Variant(product) : Variant()},
                   {26, Variant("Product " + std::to_string(product))},
                   {2, day},
                   {3, day},
                   {4, day},
                   {31, day},
                   {30, Variant(int32_t{100})},
                   {29, Variant("Sale")},
                   {32, Variant(units)},
                   {33, Variant(price)},
                   {34, Variant(units * price)},
                   {35, day},
                   {27, Variant("Won")}});
    }
  }

  void WriteNotes(Connection& connection) {
    static constexpr std::array<int32_t, 8> kTypes = {0, 1, 2, 5, 16, 100, 101, 102};
    RecordWriter notes(connection, SetName::kNoteHistory);
    for (int32_t r = 0; r < shape_.notes; ++r) {
      const Variant day = Day();
      // Pick chooses an index into kTypes, not a code, so codes can be added to the array without
      // touching this call.
      notes.Write({{29, ContactOf(r)},
                   {3, day},
                   {2, day},
                   {25, Variant(kTypes[static_cast<size_t>(Pick(static_cast<int32_t>(kTypes.size())))])},
                   {26, Variant("Note " + std::to_string(r + 1))},
                   {30, Variant("Chris Morgan")}});
    }
  }

  void WriteActivities(Connection& connection) {
    RecordWriter activities(connection, SetName::kActivity);
    for (int32_t r = 0; r < shape_.activities; ++r) {
      const Variant day = Day();
      activities.Write({{28, ContactOf(r)},
                        {3, day},
                        {4, Variant("10:00 AM")},
                        {25, Variant(Pick(3))},
                        {26, Variant(Pick(3))},
                        {27, Variant("Activity " + std::to_string(r + 1))},
                        {30, Variant("Chris Morgan")},
                        {36, Variant(int32_t{Pick(20) == 0 ? 1 : 0})},
                        {2, day},
                        {41, Variant(Pick(2))},
                        {45, Variant("Details of activity " + std::to_string(r + 1))}});
    }
  }

  // Held by reference, so the shape must live until Fill has finished.
  const LargeDatabaseShape& shape_;
  std::mt19937 random_;
};

}  // namespace

void CreateLargeDatabase(const std::filesystem::path& path, const LargeDatabaseShape& shape, uint32_t seed) {
  Generator generator(shape, seed);
  // The callback refers to the local generator, so it must run before CreateDatabase returns.
  CreateDatabase(path, false, [&generator](Connection& connection) { generator.Fill(connection); });
}

}  // namespace tw::platform::act
