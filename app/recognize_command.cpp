// tagwright recognize: hands text to the recognizer as Office does and
// prints each tag as the recognizer commits it. Tags are written out as they
// come rather than gathered first, so memory grows with the text, not with a
// printed form of every tag.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <nlohmann/json.hpp>

#include "automation/registry.h"
#include "automation/smart_tags.h"
#include "automation/terminal_io.h"
#include "automation/unicode.h"
#include "commands.h"
#include "host_site.h"
#include "json_output.h"
#include "system/large_pages.h"
#include "transcript_output.h"

namespace tw::app {

namespace {

constexpr const char* kRecognizerProgId = "Orvello.SmartTagRecognizerMeridel";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string ReadStandardInput() {
  constexpr size_t kBlock = size_t{1} << 20;
  std::string text;
  // A file's text is read into room made once: growing by doubling would
  // hold the text twice while it is copied.
  struct stat info {};
  if (::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    text.reserve(static_cast<size_t>(info.st_size) + 1);  // one more byte sees the end
    system::PrepareForFilling(text.data(), text.capacity());
  }
  for (;;) {
    const size_t start = text.size();
    const size_t room = text.capacity() > start ? text.capacity() - start : kBlock;
    text.resize(start + room);
    const ssize_t got = ::read(STDIN_FILENO, text.data() + start, room);
    text.resize(start + static_cast<size_t>(std::max<ssize_t>(got, 0)));
    if (got == 0) return text;
    if (got < 0 && errno != EINTR) {
      throw std::system_error(errno, std::generic_category(), "cannot read the text from standard input");
    }
  }
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The text a tag covers. Positions count UTF-16 code units, which for ASCII
// text are the bytes themselves; other text is cut in its UTF-16 form.
class MatchedText {
 public:
  explicit MatchedText(std::string_view text) : text_(text) {
    if (!IsAscii(text)) wide_ = automation::Utf8ToUtf16(text);
  }
  std::string operator()(const CommittedTag& tag) const {
    const auto start = static_cast<size_t>(tag.position - 1), length = static_cast<size_t>(tag.length);
    if (wide_.empty()) return std::string(text_.substr(start, length));
    return automation::Utf16ToUtf8(std::u16string_view(wide_).substr(start, length));
  }

 private:
  std::string_view text_;
  std::u16string wide_;
};

// Writes tags as they come: lines for people, or one JSON array with an
// object per line. The array is closed also when recognition fails part way,
// so what was printed stays valid JSON.
class TagPrinter {
 public:
  TagPrinter(std::ostream& out, bool json, std::string_view text) : out_(out), json_(json), matched_(text) {}

  void Begin() {
    if (!json_) return;
    NoteJsonDocumentBegun();
    out_ << '[';
  }
  void Print(const CommittedTag& tag) {
    if (json_) {
      out_ << (count_ == 0 ? "\n  " : ",\n  ") << R"({"position": )" << tag.position << R"(, "length": )"
           << tag.length << R"(, "type": )" << nlohmann::json(tag.type).dump() << R"(, "text": )"
           << nlohmann::json(matched_(tag)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '}';
    } else {
      out_ << tag.position << '\t' << tag.length << '\t' << matched_(tag) << '\n';
    }
    ++count_;
  }
  // With --json, `error` (when given) ends the array as {"error": ...}, so
  // that a failure part way shows in the document itself.
  void End(const nlohmann::ordered_json& error = nullptr) {
    if (json_ && !error.is_null()) {
      out_ << (count_ == 0 ? "\n  " : ",\n  ") << DumpJson({{"error", error}});
      ++count_;
    }
    if (json_) out_ << (count_ == 0 ? "]\n" : "\n]\n");
    out_.flush();
  }

 private:
  std::ostream& out_;
  bool json_;
  MatchedText matched_;
  size_t count_ = 0;
};

}  // namespace

int RunRecognize(const GlobalOptions& global, const RecognizeOptions& options) {
  return RunRecognize(global, options, automation::CreateObject(kRecognizerProgId));
}

int RunRecognize(const GlobalOptions& global, const RecognizeOptions& options, const automation::ObjectRef& object) {
  if (!options.text && automation::StandardInputIsTerminal()) {
    std::cerr << "Type the text to recognize, then press Ctrl-D at the start of a line to end it.\n";
  }
  std::string text = options.text ? *options.text : ReadStandardInput();
  // Editors put a byte order mark first; it is no part of the text, and
  // would move every position by one.
  if (text.starts_with(kUtf8ByteOrderMark)) text.erase(0, kUtf8ByteOrderMark.size());

  auto recognizer = automation::QueryInterface<automation::ISmartTagRecognizer>(object, "ISmartTagRecognizer");
  TagPrinter printer(std::cout, global.json, text);
  HostRecognizerSite site([&](const CommittedTag& tag) { printer.Print(tag); });
  printer.Begin();
  try {
    recognizer->Recognize(text, 0, 1033, site);
  } catch (const automation::AutomationError& error) {
    printer.End(ErrorMember(error));
    throw;
  } catch (const std::exception& error) {
    printer.End({{"message", error.what()}});
    throw;
  } catch (...) {
    printer.End();
    throw;
  }
  printer.End();
  if (!std::cout) throw std::runtime_error("cannot write the tags to standard output (is the disk full?)");
  return 0;
}

}  // namespace tw::app
