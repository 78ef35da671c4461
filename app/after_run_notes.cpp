#include "after_run_notes.h"

#include <charconv>
#include <string>
#include <vector>

#include "automation/apartment.h"
#include "error_advice.h"
#include "taglists/list_generators.h"
#include "transcript_output.h"

namespace tw::app {

namespace {

constexpr size_t kNamesShown = 10;

// Message boxes that show an error as its bare number, a line break and
// the error's text (the pivot table's): what the number means to a person.
// After a step Excel refused, the message is only its consequence.
void ExplainNumberedMessages(std::ostream& err) {
  const automation::Transcript& transcript = automation::Apartment::Current().transcript();
  const bool steps_refused = !transcript.OfKind("pivot_step_refused").empty();
  for (const automation::TranscriptEvent* event : transcript.OfKind("message_box")) {
    const automation::Variant* prompt = event->Find("prompt");
    if (!prompt || !prompt->IsString()) continue;
    const std::string& text = prompt->StringRef();
    const size_t line_end = text.find("\r\n");
    if (line_end == std::string::npos || line_end == 0 || line_end > 11) continue;
    int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + line_end, number);
    if (error != std::errc() || end != text.data() + line_end) continue;
    if (steps_refused) {
      err << "tagwright: note: the message \"" << number << "\" follows from a step Excel refused before it; the "
          << "transcript's pivot_step_refused events say which step and why (a data source or SQL the driver "
          << "refused, a field the query does not give).\n";
      continue;
    }
    if (const std::string advice = AdviceFor(number, std::string_view(text).substr(line_end + 2)); !advice.empty()) {
      err << "tagwright: note: the message \"" << number << "\" is error " << number << ". " << advice << "\n";
    }
  }
}

// The account list writes "&" as a blank, so such companies never match.
void WarnOfAmpersandCompanies(std::ostream& err) {
  const std::vector<std::string>& names = taglists::ReferencesWrittenWithoutAmpersand();
  if (names.empty()) return;
  err << "tagwright: warning: " << names.size() << (names.size() == 1 ? " company has" : " companies have")
      << " \"&\" in the name, which the account list writes as a blank (its format cannot hold \"&\"), so "
      << (names.size() == 1 ? "it is" : "they are") << " never tagged by the full name: ";
  for (size_t i = 0; i < names.size() && i < kNamesShown; ++i) err << (i == 0 ? "" : "; ") << WithoutControlCharacters(names[i]);
  if (names.size() > kNamesShown) err << "; and " << names.size() - kNamesShown << " more";
  err << ". To have one tagged, write its ACCOUNT_REF with \"&amp;\" for \"&\" in Lists/AccountsTagKV.xml after "
         "tagwright lists promote.\n";
}

}  // namespace

void PrintAfterRunNotes(std::ostream& err) {
  ExplainNumberedMessages(err);
  WarnOfAmpersandCompanies(err);
}

}  // namespace tw::app
