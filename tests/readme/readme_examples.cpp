/*
 * Turns the README's markdown into sections of runnable steps and compares a command's real output
 * with the output shown there. ReadExamples walks the lines once, carrying two pieces of state:
 * the command that a following `text` block would belong to, and the example column of the table
 * it is in. Commands from fenced blocks and from table cells both pass through CommandStep, which
 * decides whether a line runs and what exit status it expects. MatchesLoosely works apart from
 * that, on normalized lines: it matches whole lines by a table and leaves "..." inside a line to
 * LineMatches.
 */
#include "readme_examples.h"

#include <algorithm>
#include <regex>
#include <sstream>

namespace tw::readme {
namespace {

// The result is a view into `text`, valid only as long as that is. Text of blanks alone returns
// early, because substr at npos would throw.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A final line break adds no empty line, so "a" and "a\n" both give one line. Dropping "\r" lets a
// README with Windows line ends read the same.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// tagwright, alone or at the end of a pipe; mkdir and cp, which prepare
// the folders and files an example works on.
bool IsRunnable(const std::string& line) {
  // "echo x | tagwright" runs, while "cd tagwright" and "tagwright-old" do not: the name must open
  // the line or follow a pipe, and a blank or the line's end must come after it.
  static const std::regex command(R"(^\s*(mkdir|cp)\s|(^\s*|\|\s*)tagwright(\s|$))");
  return std::regex_search(line, command);
}

// A line of an `sh` block as a step, or nothing for a line that does not run.
std::optional<ExampleStep> CommandStep(std::string line, int line_number) {
  if (!IsRunnable(line)) return std::nullopt;
  ExampleStep step;
  step.line = line_number;
  static const std::regex status(R"(\s+#\s*exit status\s+(\d+)\s*$)");
  if (std::smatch found; std::regex_search(line, found, status)) {
    step.expected_status = std::stoi(found[1].str());
    // "tagwright a  # exit status 2" becomes "tagwright a" with status 2. The match points into
    // `line`, so str() copies the prefix before the assignment overwrites it.
    line = found.prefix().str();
  }
  step.text = std::string(Trim(line));
  return step;
}

// The cells of a table row; "\|" stays inside its cell as "|".
std::vector<std::string> Cells(std::string_view row) {
  row = Trim(row);
  if (!row.empty() && row.front() == '|') row.remove_prefix(1);
  // The closing bar goes, unless it is escaped and so belongs to the last cell. "| a | b \| c |"
  // gives "a" and "b | c".
  if (!row.empty() && row.back() == '|' && !(row.size() >= 2 && row[row.size() - 2] == '\\')) row.remove_suffix(1);
  std::vector<std::string> cells(1);
  for (size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
      cells.back() += '|';
      ++i;
    } else if (row[i] == '|') {
      cells.emplace_back();
    } else {
      cells.back() += row[i];
    }
  }
  for (std::string& cell : cells) cell = std::string(Trim(cell));
  return cells;
}

// The code spans of a table cell.
std::vector<std::string> CodeSpans(const std::string& cell) {
  std::vector<std::string> spans;
  for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    spans.push_back(cell.substr(open + 1, close - open - 1));
    // Continuing past the closing backtick keeps it from being taken as the opening of the next
    // span.
    open = close + 1;
  }
  return spans;
}

std::string Normalized(std::string_view line) {
  std::string out;
  bool blank = false;
  for (char c : Trim(line)) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    // A run of blanks is written as one space, and only once another character follows it.
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::vector<std::string> NonBlankNormalizedLines(std::string_view text) {
  std::vector<std::string> lines;
  for (const std::string& line : Lines(text)) {
    if (std::string normalized = Normalized(line); !normalized.empty()) lines.push_back(std::move(normalized));
  }
  return lines;
}

// One line against one expected line in which "..." stands for any text.
bool LineMatches(const std::string& expected, const std::string& actual) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t dots = expected.find("..."); dots != std::string::npos; dots = expected.find("...", start)) {
    pieces.push_back(expected.substr(start, dots - start));
    start = dots + 3;
  }
  pieces.push_back(expected.substr(start));
  if (pieces.size() == 1) return expected == actual;
  if (!actual.starts_with(pieces.front())) return false;
  size_t at = pieces.front().size();
  for (size_t i = 1; i + 1 < pieces.size(); ++i) {
    const size_t found = actual.find(pieces[i], at);
    if (found == std::string::npos) return false;
    at = found + pieces[i].size();
  }
  // The length test stops the last piece from reusing characters already matched: "ab...bc" must
  // not match "abc", where one character is left for two.
  return actual.size() - at >= pieces.back().size() && actual.ends_with(pieces.back());
}

}  // namespace

bool Section::HasCommands() const {
  return std::any_of(steps.begin(), steps.end(),
                     [](const ExampleStep& step) { return step.kind == ExampleStep::Kind::kCommand; });
}

std::vector<Section> ReadExamples(std::string_view markdown) {
  const std::vector<std::string> lines = Lines(markdown);
  // Text before the first "## " heading goes into this section, which is dropped at the end if it
  // has no steps.
  std::vector<Section> sections(1);
  sections.back().title = "Introduction";
  sections.back().line = 1;
  std::optional<size_t> output_owner;  // the command a `text` block right here belongs to
  std::optional<size_t> example_column;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const int number = static_cast<int>(i) + 1;
    const std::string_view trimmed = Trim(line);
    if (line.starts_with("## ")) {
      sections.push_back({std::string(Trim(line.substr(3))), number, {}});
      output_owner.reset();
      example_column.reset();
      continue;
    }
    // Taken anew for every line, since adding a section can move the earlier ones in memory.
    std::vector<ExampleStep>& steps = sections.back().steps;
    if (trimmed.starts_with("```")) {
      const size_t indent = line.find('`');
      const std::vector<std::string> info = Words(trimmed.substr(3));
      std::string content;
      size_t end = i + 1;
      // A fence that is never closed runs to the end of the text. Headings and table rows inside a
      // block are passed over as content.
      for (; end < lines.size() && !Trim(lines[end]).starts_with("```"); ++end) {
        const std::string& inner = lines[end];
        // Lines lose at most the fence's own indent: under a fence indented by 3, a line indented
        // by 5 keeps 2 spaces. Taking the minimum keeps the text of a less indented line from
        // being cut.
        const size_t strip = std::min(indent, inner.find_first_not_of(' ') == std::string::npos
                                                  ? inner.size()
                                                  : inner.find_first_not_of(' '));
        content += inner.substr(strip) + "\n";
      }
      const std::string language = info.empty() ? "" : info.front();
      // Saved before the reset, so every block ends the tie and only the first one after the
      // commands can use it.
      const std::optional<size_t> owner = output_owner;
      output_owner.reset();
      for (const std::string& word : info) {
        if (!word.starts_with("file=")) continue;
        ExampleStep file;
        file.kind = ExampleStep::Kind::kFile;
        file.line = number;
        file.text = content;
        file.file_name = word.substr(5);
        steps.push_back(std::move(file));
      }
      if (language == "sh" && info.size() > 1) {
        ExampleStep skipped;
        skipped.kind = ExampleStep::Kind::kSkipped;
        skipped.line = number;
        skipped.text = content;
        // "sh interactive: the dialog asks" leaves "interactive: the dialog asks".
        skipped.skip_reason = std::string(Trim(trimmed.substr(trimmed.find("sh") + 2)));
        steps.push_back(std::move(skipped));
      } else if (language == "sh") {
        const std::vector<std::string> block = Lines(content);
        for (size_t at = 0; at < block.size(); ++at) {
          const int line_number = number + 1 + static_cast<int>(at);
          std::string command = block[at];
          // The next line is appended as it stands, without an added space. A backslash on the
          // block's last line stays, as nothing follows to join.
          while (!command.empty() && command.back() == '\\' && at + 1 < block.size()) {
            command.pop_back();
            command += block[++at];
          }
          if (auto step = CommandStep(command, line_number)) {
            steps.push_back(std::move(*step));
            // Each command that runs overwrites this, so the last one gets the output. An index
            // stays valid when `steps` grows, where a pointer would not.
            output_owner = steps.size() - 1;
          }
        }
      } else if (language == "text" && owner) {
        steps[*owner].expected = ExpectedText{info.size() > 1 && info[1] == "stderr", content};
      }
      // This is the closing fence; the loop's own increment steps over it.
      i = end;
      continue;
    }
    if (!trimmed.empty()) output_owner.reset();
    if (!trimmed.starts_with("|")) {
      example_column.reset();
      continue;
    }
    const std::vector<std::string> cells = Cells(trimmed);
    if (!example_column) {
      // A table whose header names a column "example" runs that column.
      const auto found = std::find(cells.begin(), cells.end(), "example");
      // The row below must begin with "|-" directly, and it is skipped as the separator. Without
      // it the row is not taken as a header.
      if (found != cells.end() && i + 1 < lines.size() && Trim(lines[i + 1]).starts_with("|-")) {
        example_column = static_cast<size_t>(found - cells.begin());
        ++i;
      }
      continue;
    }
    // A row with too few cells has no example.
    if (*example_column >= cells.size()) continue;
    for (const std::string& span : CodeSpans(cells[*example_column])) {
      // Spans that do not run are dropped here. Commands from a table never become the owner of a
      // `text` block.
      if (auto step = CommandStep(span, number)) steps.push_back(std::move(*step));
    }
  }
  std::erase_if(sections, [](const Section& section) { return section.steps.empty(); });
  return sections;
}

bool MatchesLoosely(std::string_view expected, std::string_view actual) {
  const std::vector<std::string> want = NonBlankNormalizedLines(expected);
  const std::vector<std::string> have = NonBlankNormalizedLines(actual);
  // matched[w][h]: the first w expected lines match the first h lines.
  std::vector<std::vector<bool>> matched(want.size() + 1, std::vector<bool>(have.size() + 1, false));
  // Only the empty prefixes match at first, so output ahead of the first expected line fails
  // unless "..." stands there.
  matched[0][0] = true;
  for (size_t w = 1; w <= want.size(); ++w) {
    const bool any_lines = want[w - 1] == "...";
    for (size_t h = 0; h <= have.size(); ++h) {
      if (any_lines) {
        // "..." either stands for no line, or takes one more line than it did at h - 1. With "a",
        // "...", "b" against "a", "x", "b", it takes "x".
        matched[w][h] = matched[w - 1][h] || (h > 0 && matched[w][h - 1]);
      } else {
        matched[w][h] = h > 0 && matched[w - 1][h - 1] && LineMatches(want[w - 1], have[h - 1]);
      }
    }
  }
  // Both sides must be used up, so an empty expected text matches only output without any
  // non-blank line.
  return matched[want.size()][have.size()];
}

// "Tags & files (CSV)" gives "Tags_files_CSV", and a title without letters or digits gives
// "section". Different titles can share a name: "A-B" and "A B" both become "A_B".
std::string IdentifierOf(std::string_view title) {
  std::string name;
  for (char c : title) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (plain) name += c;
    else if (!name.empty() && name.back() != '_') name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "section" : name;
}

}  // namespace tw::readme
