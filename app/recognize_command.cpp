// tagwright recognize: hands text to the recognizer as Office does and
// prints the tags it commits.
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "automation/registry.h"
#include "automation/smart_tags.h"
#include "automation/unicode.h"
#include "commands.h"
#include "host_site.h"

namespace tw::app {

namespace {

constexpr const char* kRecognizerProgId = "Orvello.SmartTagRecognizerMeridel";

std::string ReadAll(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int RunRecognize(const GlobalOptions& global, const RecognizeOptions& options) {
  const std::string text = options.text ? *options.text : ReadAll(std::cin);
  auto object = automation::CreateObject(kRecognizerProgId);
  auto recognizer = automation::QueryInterface<automation::ISmartTagRecognizer>(object, "ISmartTagRecognizer");
  HostRecognizerSite site;
  recognizer->Recognize(text, 0, 1033, site);

  // Positions count UTF-16 code units, so the matched text is cut there.
  const std::u16string wide = automation::Utf8ToUtf16(text);
  auto matched = [&](const CommittedTag& tag) {
    return automation::Utf16ToUtf8(
        std::u16string_view(wide).substr(static_cast<size_t>(tag.position - 1), static_cast<size_t>(tag.length)));
  };
  if (global.json) {
    nlohmann::ordered_json tags = nlohmann::ordered_json::array();
    for (const CommittedTag& tag : site.tags()) {
      tags.push_back({{"position", tag.position}, {"length", tag.length}, {"type", tag.type}, {"text", matched(tag)}});
    }
    std::cout << tags.dump(2) << "\n";
  } else {
    for (const CommittedTag& tag : site.tags()) {
      std::cout << tag.position << '\t' << tag.length << '\t' << matched(tag) << '\n';
    }
  }
  return 0;
}

}  // namespace tw::app
