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

void AppendPlainText(std::string_view text, std::string& out) {
  for (char c : text) out += (c == '\r' || c == '\v') ? '\n' : c;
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
  for (const Block& block : document.Blocks()) {
    if (!block.table) {
      AppendPlainText(block.paragraph, out);
      out += '\n';
      continue;
    }
    for (int32_t row = 1; row <= block.table->rows(); ++row) {
      for (int32_t column = 1; column <= block.table->columns(); ++column) {
        if (column > 1) out += '\t';
        AppendPlainText(block.table->cell(row, column), out);
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace tw::platform::word
