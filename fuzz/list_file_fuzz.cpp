// The list-file reader: any bytes as the account list and the database list.
// Allowed outcomes are the terms or an automation error naming the file.
#include <cstdint>
#include <string>
#include <vector>

#include "automation/error.h"
#include "fuzz_support.h"
#include "recognition/list_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& home = tw::fuzz::Scratch();
  const std::string_view bytes = tw::fuzz::AsText(data, size);
  tw::fuzz::WriteBytes(tw::recognition::AccountListReadPath(home), bytes);
  tw::fuzz::WriteBytes(tw::recognition::DatabaseListReadPath(home), bytes);

  std::vector<std::string> terms;
  int32_t term_count = 0;
  try {
    tw::recognition::LoadAccountTerms(home, terms, term_count);
    if (term_count < 2 || static_cast<size_t>(term_count) + 1 != terms.size()) {
      tw::fuzz::PropertyBroken("the term count does not match the table");
    }
  } catch (const tw::automation::AutomationError&) {
    if (term_count != 0 || !terms.empty()) tw::fuzz::PropertyBroken("a failed load changed the terms");
  }
  try {
    (void)tw::recognition::LoadDatabaseName(home);
  } catch (const tw::automation::AutomationError&) {
  }
  return 0;
}
