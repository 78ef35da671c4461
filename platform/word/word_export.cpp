#include "platform/word/word_export.h"

namespace tw::platform::word {
namespace {

// Escapes `text` onto `out`. Paragraph marks within a cell and Word's
// manual line breaks (vertical tab) become <br>.
void AppendHtmlText(std::string_view text, std::string& out) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\r':
      case '\v': out += "<br>"; break;
      default: out += c;
    }
  }
}

void AppendHtmlTable(const Table& table, std::string& out) {
  out += "<table border=\"1\">\n";
  for (int32_t row = 1; row <= table.rows(); ++row) {
    out += "<tr>";
    for (int32_t column = 1; column <= table.columns(); ++column) {
      out += "<td>";
      AppendHtmlText(table.cell(row, column), out);
      out += "</td>";
    }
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
      for (int32_t column = 1; column <= block.table->columns(); ++column) {
        if (column > 1) out.Put('\t');
        PutPlainText(block.table->cell(row, column), out);
      }
      out.Put('\n');
    }
  }
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  AppendHtmlText(text, escaped);
  return escaped;
}

std::string RenderHtml(const Document& document, std::string_view title) {
  std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  AppendHtmlText(title, out);
  out += "</title>\n</head>\n<body>\n";
  for (const Block& block : document.Blocks()) {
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
  FingerprintSink sink;
  PutText(document, sink);
  return sink.hash;
}

}  // namespace tw::platform::word
