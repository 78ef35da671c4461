/*
 * Builds a term matcher once, at construction, from the account list in the component's folder,
 * and answers each later Recognize call from it. Each hit goes to the caller's site as a tag of
 * one fixed type. The descriptive members return constant text, and Members() binds them to names;
 * Recognize is not in that table and is reached through the interface.
 */
#include "recognition/smart_tag_recognizer.h"

#include "component_globals.h"
#include "component_identity.h"
#include "recognition/list_files.h"

namespace tw::recognition {

namespace {

TermTable LoadTerms(const std::filesystem::path& folder) {
  TermTable terms;
  int32_t term_count = 0;
  LoadAccountTerms(folder, terms, term_count);
  return terms;
}

}  // namespace

// matcher_ has to stay declared before termCount_: members are initialized in declaration order,
// and the count is taken from the loaded table. Slot 0 is unused, so three account rows give six
// entries and a count of 5.
SmartTagRecognizerMeridel::SmartTagRecognizerMeridel(const std::filesystem::path& component_folder)
    : matcher_(LoadTerms(component_folder)), termCount_(static_cast<int32_t>(matcher_.terms().size()) - 1) {
  Globals().gDbName = LoadDatabaseName(component_folder);
}

size_t SmartTagRecognizerMeridel::MemoryBytes() const { return matcher_.MemoryBytes(); }

std::string SmartTagRecognizerMeridel::ProgId() { return kRecognizerProgId; }
std::string SmartTagRecognizerMeridel::Name(int32_t) { return "Tessera(Korvane)"; }
std::string SmartTagRecognizerMeridel::Desc(int32_t) { return "Directs users to related Korvane sites"; }
int32_t SmartTagRecognizerMeridel::SmartTagCount() { return 1; }

// Ids start at 1, in step with SmartTagCount; 0 or anything above 1 yields an empty string.
std::string SmartTagRecognizerMeridel::SmartTagName(int32_t smart_tag_id) {
  return smart_tag_id == 1 ? kSmartTagType : "";
}

std::string SmartTagRecognizerMeridel::SmartTagDownloadURL(int32_t) { return {}; }

void SmartTagRecognizerMeridel::Recognize(std::string_view text, int32_t, int32_t,
                                          automation::ISmartTagRecognizerSite& site) {
  // Each hit is committed with a new property bag to which nothing is added.
  for (const TermHit& hit : matcher_.FindAllIgnoringCase(text)) {
    automation::ObjectRef bag = site.GetNewPropertyBag();
    site.CommitSmartTag(kSmartTagType, hit.position, hit.length, bag);
  }
}

const automation::MemberTable<SmartTagRecognizerMeridel>& SmartTagRecognizerMeridel::Members() {
  using automation::CallArgs;
  using automation::Variant;
  using Self = SmartTagRecognizerMeridel;
  // Built on the first call and then shared by all instances, so the lambdas capture nothing and
  // take the object as an argument.
  static const automation::MemberTable<Self> table = [] {
    automation::MemberTable<Self> t;
    t.Property("ProgId", [](Self& s, const CallArgs&) { return Variant(s.ProgId()); });
    t.Method("Name", {"LocaleID"}, [](Self& s, const CallArgs& a) { return Variant(s.Name(a.Or(0, 0).ToLong())); }, 0);
    t.Method("Desc", {"LocaleID"}, [](Self& s, const CallArgs& a) { return Variant(s.Desc(a.Or(0, 0).ToLong())); }, 0);
    t.Property("SmartTagCount", [](Self& s, const CallArgs&) { return Variant(s.SmartTagCount()); });
    t.Method("SmartTagName", {"SmartTagID"},
             [](Self& s, const CallArgs& a) { return Variant(s.SmartTagName(a[0].ToLong())); });
    t.Method("SmartTagDownloadURL", {"SmartTagID"},
             [](Self& s, const CallArgs& a) { return Variant(s.SmartTagDownloadURL(a[0].ToLong())); });
    return t;
  }();
  return table;
}

}  // namespace tw::recognition
