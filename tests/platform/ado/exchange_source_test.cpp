// Connection strings of the JET provider's Exchange driver.
#include <gtest/gtest.h>

#include "platform/ado/ado_errors.h"
#include "platform/ado/exchange_source.h"
#include "support/scratch_folder.h"

namespace tw::platform::ado {
namespace {

using testing::ErrorRaisedBy;

// Checks how a connection string is split into pieces, read into an ExchangeSource and written
// back as the longer string a connection reports. SplitConnectionString is tried on its own first;
// the later tests go through ParseExchangeSource and, for the round trip,
// ReportedConnectionString. This constant is the shared input, and one test expects
// driver_properties to repeat it byte for byte, so changing it means changing the reported string
// spelled out below too.
constexpr const char* kSixPieces =
    "Exchange 4.0;MAPILEVEL=Mailbox - Pat Smith|;PROFILE=MS Exchange Settings;TABLETYPE=0;"
    "DATABASE=C:\\WINDOWS\\TEMP\\;";

TEST(ConnectionStringTest, SplitsPiecesWithQuotedValues) {
  const std::vector<ConnectionPiece> pieces =
      SplitConnectionString(" Exchange 4.0 ; Key = value ;;Quoted=\"a;b\"\"c\";Single='x''y' ;Empty=;Last=z");
  // Six separators outside the quotes leave seven slots, and the empty one between ";;" is
  // dropped. "Empty=" still counts, because it has a key. The assertion ends the test before a
  // wrong count could make the indexing below run past the end.
  ASSERT_EQ(pieces.size(), 6u);
  EXPECT_EQ(pieces[0].key, "");
  EXPECT_EQ(pieces[0].value, "Exchange 4.0");
  EXPECT_EQ(pieces[1].key, "Key");
  EXPECT_EQ(pieces[1].value, "value");
  EXPECT_EQ(pieces[2].value, "a;b\"c");
  EXPECT_EQ(pieces[3].value, "x'y");
  EXPECT_EQ(pieces[4].value, "");
  EXPECT_EQ(pieces[5].value, "z");
  // Keys are matched without regard to case, and a null result must be ruled out before the
  // dereference on the next line.
  ASSERT_NE(FindConnectionValue(pieces, "QUOTED"), nullptr);
  EXPECT_EQ(*FindConnectionValue(pieces, "QUOTED"), "a;b\"c");
  EXPECT_EQ(FindConnectionValue(pieces, "Exchange 4.0"), nullptr) << "a piece without a key is found by none";
}

TEST(ExchangeSourceTest, ReadsTheSixPieces) {
  const ExchangeSource source = ParseExchangeSource(kSixPieces);
  EXPECT_EQ(source.store, "Mailbox - Pat Smith");
  EXPECT_EQ(source.mailbox_owner, "Pat Smith");
  EXPECT_TRUE(source.folder_path.empty());
  EXPECT_EQ(source.profile, "MS Exchange Settings");
  EXPECT_EQ(source.database, "C:\\WINDOWS\\TEMP\\");
  EXPECT_EQ(source.driver_properties, kSixPieces);
}

TEST(ExchangeSourceTest, FolderPathAfterTheBarAndOtherStores) {
  const ExchangeSource nested = ParseExchangeSource("exchange 4.0;MAPILEVEL=Mailbox - Jo|Inbox\\Projects\\;");
  EXPECT_EQ(nested.mailbox_owner, "Jo");
  EXPECT_EQ(nested.folder_path, (std::vector<std::string>{"Inbox", "Projects"}));
  const ExchangeSource personal = ParseExchangeSource("Exchange 4.0;MAPILEVEL=Personal Folders|;");
  // Without the "Mailbox - " prefix the whole store name stands as the owner; with it, the prefix
  // is cut off.
  EXPECT_EQ(personal.mailbox_owner, "Personal Folders");
}

TEST(ExchangeSourceTest, TheReportedStringReadsBackToTheSameSource) {
  const ExchangeSource source = ParseExchangeSource(kSixPieces);
  const std::string reported = ReportedConnectionString(source);
  EXPECT_EQ(reported,
            "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=C:\\WINDOWS\\TEMP\\;Mode=Share Deny None;"
            "Extended Properties=\"Exchange 4.0;MAPILEVEL=Mailbox - Pat Smith|;PROFILE=MS Exchange Settings;"
            "TABLETYPE=0;DATABASE=C:\\WINDOWS\\TEMP\\;\"");
  // The parser takes both forms: here the driver's pieces come out of the quoted Extended
  // Properties instead of standing at the front.
  const ExchangeSource again = ParseExchangeSource(reported);
  EXPECT_EQ(again.driver_properties, source.driver_properties);
  EXPECT_EQ(again.mailbox_owner, "Pat Smith");

  // A display name with a quote survives the quoting.
  const ExchangeSource quoted = ParseExchangeSource("Exchange 4.0;MAPILEVEL=Mailbox - Pat \"PJ\" Smith|;");
  EXPECT_EQ(ParseExchangeSource(ReportedConnectionString(quoted)).mailbox_owner, "Pat \"PJ\" Smith");
}

TEST(ExchangeSourceTest, RefusedStringsSayWhatIsWrong) {
  struct Case {
    const char* connection_string;
    const char* description_part;
  };
  // A missing and an empty MAPILEVEL are refused alike, and the bar is required even when no
  // folder path follows it.
  const Case cases[] = {
      {"", "Could not find installable ISAM."},
      {"Excel 8.0;HDR=YES;", "Could not find installable ISAM."},
      {"Data Source=C:\\db.mdb", "Could not find installable ISAM."},
      {"Exchange 4.0;PROFILE=MS Exchange Settings;", "names no message store"},
      {"Exchange 4.0;MAPILEVEL=;", "names no message store"},
      {"Exchange 4.0;MAPILEVEL=Mailbox - Pat Smith;", "has no \"|\""},
      {"Exchange 4.0;MAPILEVEL=Mailbox - Pat|;TABLETYPE=1;", "TABLETYPE=1 is not offered"},
  };
  for (const Case& c : cases) {
    const automation::AutomationError error = ErrorRaisedBy([&] { ParseExchangeSource(c.connection_string); });
    EXPECT_EQ(error.number(), aderr::kProviderFailure) << c.connection_string;
    EXPECT_EQ(error.source(), kJetSource);
    EXPECT_NE(error.description().find(c.description_part), std::string::npos)
        << c.connection_string << ": " << error.description();
  }
}

}  // namespace
}  // namespace tw::platform::ado
