/*
 * Turns a document's blocks into an HTML page, plain text or a hash of that plain text. PutText is
 * a template over its sink, so RenderText and TextFingerprint walk the same characters and cannot
 * drift apart. The HTML path goes over the blocks twice, first to estimate the size and then to
 * write.
 */
#include "platform/word/word_export.h"

#include <utility>

namespace tw::platform::word {
namespace {

// Escapes `text` onto `out`. Paragraph marks within a cell and Word's
// manual line breaks (vertical tab) become <br>. Runs of plain text are
// appended whole.
void AppendHtmlText(std::string_view text, std::string& out) {
  // Start of the run not yet copied. For "a<b" the match at 1 copies "a", adds "&lt;" and sets
  // this to 2; the append after the loop brings "b".
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    std::string_view entity;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      case '\'': entity = "&#39;"; break;
      case '\r':
      case '\v': entity = "<br>"; break;
      default: continue;
    }
    out.append(text, plain, i - plain);
    out += entity;
    plain = i + 1;
  }
  out.append(text, plain);
}

// About the size of a table's HTML when none of its text needs escaping, so
// the document's HTML is built without growing many times.
size_t HtmlSizeOf(const Table& table) {
  // The table tags and their line ends take 28 characters; each cell adds 9 for its td tags.
  size_t size = 32;
  for (int32_t row = 1; row <= table.rows(); ++row) {
    size += 10;  // <tr></tr>\n
    table.ForEachCellOfRow(row, [&](std::string_view text) { size += 9 + text.size(); });
  }
  return size;
}

void AppendHtmlTable(const Table& table, std::string& out) {
  out += "<table border=\"1\">\n";
  for (int32_t row = 1; row <= table.rows(); ++row) {
    out += "<tr>";
    table.ForEachCellOfRow(row, [&](std::string_view text) {
      out += "<td>";
      AppendHtmlText(text, out);
      out += "</td>";
    });
    out += "</tr>\n";
  }
  out += "</table>\n";
}

// Where the text goes: a string, or a running fingerprint.
struct StringSink {
  std::string& out;
  void Put(char c) { out += c; }
};

struct FingerprintSink {
  // FNV-1a, 64 bits.
  uint64_t hash = 14695981039346656037ull;
  void Put(char c) {
    // The cast keeps bytes from 0x80 up from being sign-extended into the high bits. The
    // multiplication wraps modulo 2^64, as the hash expects.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
};

template <class Sink>
void PutPlainText(std::string_view text, Sink& out) {
  for (char c : text) out.Put((c == '\r' || c == '\v') ? '\n' : c);
}

template <class Sink>
void PutText(const Document& document, Sink& out) {
  for (const Block& block : document.Blocks()) {
    if (!block.table) {
      PutPlainText(block.paragraph, out);
      out.Put('\n');
      continue;
    }
    for (int32_t row = 1; row <= block.table->rows(); ++row) {
      bool first = true;
      block.table->ForEachCellOfRow(row, [&](std::string_view text) {
        // Puts a tab before each cell but the first, so a row of "a" and "b" becomes "a\tb\n".
        if (!std::exchange(first, false)) out.Put('\t');
        PutPlainText(text, out);
      });
      out.Put('\n');
    }
  }
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  // A lower bound, since each replacement is longer than the character it stands for.
  escaped.reserve(text.size());
  AppendHtmlText(text, escaped);
  return escaped;
}

std::string RenderHtml(const Document& document, std::string_view title) {
  const std::vector<Block> blocks = document.Blocks();
  // The fixed page markup takes 100 characters and each paragraph 8 for its tags and line end.
  // Escaping can exceed the estimate, which costs only a reallocation.
  size_t expected_size = 128 + title.size();
  for (const Block& block : blocks) {
    expected_size += block.table ? HtmlSizeOf(*block.table) : block.paragraph.size() + 8;
  }
  std::string out;
  out.reserve(expected_size);
  out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  AppendHtmlText(title, out);
  out += "</title>\n</head>\n<body>\n";
  for (const Block& block : blocks) {
    if (block.table) {
      AppendHtmlTable(*block.table, out);
    } else {
      out += "<p>";
      AppendHtmlText(block.paragraph, out);
      out += "</p>\n";
    }
  }
  out += "</body>\n</html>\n";
  return out;
}

std::string RenderText(const Document& document) {
  std::string out;
  StringSink sink{out};
  PutText(document, sink);
  return out;
}

uint64_t TextFingerprint(const Document& document) {
  // Hashes character by character, so no copy of the text is built however large the document is.
  FingerprintSink sink;
  PutText(document, sink);
  return sink.hash;
}

}  // namespace tw::platform::word
