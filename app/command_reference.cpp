/*
 * Turns a tree of CommandReference values into a roff manual page or a shell completion script,
 * returned as a string. ManualPage writes the top level itself and lets WriteCommand recurse
 * through the subcommands. The two completion functions first flatten the tree with Collect into a
 * CompletionTable, then print it as shell case statements: one on the word before the cursor, for
 * option values, and one on the command path, for the words to offer. The path itself is worked
 * out by shell lines from CommandPathScript, which both scripts share.
 */
#include "command_reference.h"

#include <set>
#include <sstream>

namespace tw::app {

namespace {

// Text for roff: backslashes escaped, and a line that would start with a
// control character protected.
std::string Roff(const std::string& text) {
  std::string out;
  bool line_start = true;
  for (char c : text) {
    // \& prints nothing, but it keeps a leading dot or quote from being read as a roff request,
    // which would swallow the line. The text .a\b becomes \&.a\eb.
    if (line_start && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else {
      out += c;
    }
    // Every newline starts a new input line for roff, so the protection applies inside multi-line
    // text too.
    line_start = c == '\n';
  }
  return out;
}

// An option's name for roff: hyphens as minus signs, so the name can be
// searched for and copied.
std::string RoffName(const std::string& name) {
  std::string out;
  for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// Options are folded into a single [OPTIONS], while arguments are listed by name in their order,
// with brackets around those that are not required. A command that has subcommands ends in
// COMMAND.
std::string Synopsis(const CommandReference& command) {
  std::string synopsis = "\\fB" + RoffName(command.usage) + "\\fR";
  bool has_options = false;
  for (const OptionReference& option : command.options) has_options |= !option.argument;
  if (has_options) synopsis += " [\\fIOPTIONS\\fR]";
  for (const OptionReference& option : command.options) {
    if (!option.argument) continue;
    synopsis += option.required ? " \\fI" + option.name + "\\fR" : " [\\fI" + option.name + "\\fR]";
  }
  if (!command.commands.empty()) synopsis += " \\fICOMMAND\\fR";
  return synopsis;
}

// Each entry is a .TP paragraph: the first line after the request is the tag and the next ones are
// its indented body, so the name and the description must stay on separate lines.
void WriteOptions(std::ostringstream& page, const std::vector<OptionReference>& options) {
  for (const OptionReference& option : options) {
    page << ".TP\n";
    if (option.argument) {
      page << "\\fI" << option.name << "\\fR\n";
    } else {
      page << "\\fB" << RoffName(option.name) << "\\fR" << (option.value.empty() ? "" : " \\fI" + option.value + "\\fR")
           << "\n";
    }
    page << Roff(option.description) << "\n";
  }
}

// Notes as paragraphs: blank lines part them, and indented lines (lists,
// command lines) keep their lines.
void WriteNotes(std::ostringstream& page, const std::string& notes) {
  std::istringstream lines(notes);
  std::string line;
  bool verbatim = false;
  page << ".PP\n";
  while (std::getline(lines, line)) {
    const bool indented = !line.empty() && line[0] == ' ';
    // The requests are written only where indentation starts or stops. .RS and .nf open an
    // indented block without filling, .fi and .RE close it in reverse order. A blank line counts
    // as not indented, so it closes an open block before its .PP.
    if (indented != verbatim) page << (indented ? ".RS\n.nf\n" : ".fi\n.RE\n");
    verbatim = indented;
    if (line.empty()) {
      page << ".PP\n";
      continue;
    }
    page << Roff(indented ? line.substr(line.find_first_not_of(' ')) : line) << "\n";
  }
  // Notes that end in an indented line leave the block open, and everything after them on the page
  // would stay unfilled and indented.
  if (verbatim) page << ".fi\n.RE\n";
}

void WriteCommand(std::ostringstream& page, const CommandReference& command) {
  page << ".SS \"" << command.usage << "\"\n" << Synopsis(command) << "\n.PP\n" << Roff(command.description) << "\n";
  WriteOptions(page, command.options);
  if (!command.notes.empty()) WriteNotes(page, command.notes);
  if (!command.example.empty()) {
    page << ".PP\nExample:\n.RS\n.nf\n" << Roff(command.example) << "\n.fi\n.RE\n";
  }
  for (const CommandReference& sub : command.commands) WriteCommand(page, sub);
}

// The words bash or zsh offers at each command, and the options whose value
// is a file or a folder, by the command's path ("" for the top, " lists").
struct CompletionTable {
  std::vector<std::pair<std::string, std::string>> words;  // path, words
  std::set<std::string> commands;                          // every path
  std::set<std::string> file_options, folder_options, value_options;
  std::string global_options;  // offered at every command, as they may follow it
};

// Walks the tree depth first, adding one row to the table for each command. The path grows by a
// space and a name at every level, so "promote" under "lists" is stored as " lists promote". The
// option sets are shared by the whole program: the scripts look at an option's name there, not at
// the command it belongs to. Flags take no value and enter none of the sets.
void Collect(const CommandReference& command, const std::string& path, CompletionTable& table) {
  std::string words;
  for (const OptionReference& option : command.options) {
    if (option.argument) continue;
    words += (words.empty() ? "" : " ") + option.name;
    if (option.value == "DIR") {
      table.folder_options.insert(option.name);
    } else if (option.value == "FILE" || option.value == "PATH") {
      table.file_options.insert(option.name);
    } else if (!option.value.empty()) {
      table.value_options.insert(option.name);
    }
  }
  // Taken before the subcommand names are added, so that only the top level's options are repeated
  // after other commands.
  if (path.empty()) table.global_options = words;
  for (const CommandReference& sub : command.commands) words += (words.empty() ? "" : " ") + sub.name;
  table.words.emplace_back(path, words);
  table.commands.insert(path);
  for (const CommandReference& sub : command.commands) Collect(sub, path + " " + sub.name, table);
}

std::string Joined(const std::set<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : "|") + name;
  return joined;
}

// Shell lines shared by both scripts: the command path ("", " lists",
// " lists promote") from the words before the cursor, passing over options,
// which may stand anywhere.
std::string CommandPathScript(const CompletionTable& table, const std::string& words_expression) {
  // The shell loop extends chain only when chain plus the next word is a known path. For "--home x
  // lists promote", the first two words match nothing, then chain becomes " lists" and then "
  // lists promote".
  std::string script = "  local chain=\"\" word\n  for word in " + words_expression + "; do\n    case \"$chain $word\" in\n";
  std::string paths;
  for (const std::string& path : table.commands) {
    // The top's empty path is left out, as there is no word that leads to it. The patterns are
    // quoted because paths contain spaces.
    if (!path.empty()) paths += (paths.empty() ? "" : "|") + std::string("\"") + path + "\"";
  }
  if (!paths.empty()) script += "      " + paths + ") chain=\"$chain $word\" ;;\n";
  return script + "    esac\n  done\n";
}

}  // namespace

std::string ManualPage(const CommandReference& program, const std::string& version) {
  std::ostringstream page;
  page << ".TH " << "TAGWRIGHT 1 \"\" \"" << program.name << " " << version << "\" \"User Commands\"\n";
  page << ".SH NAME\n" << program.name << " \\- " << Roff(program.description) << "\n";
  page << ".SH SYNOPSIS\n\\fB" << program.name << "\\fR [\\fIOPTIONS\\fR] \\fICOMMAND\\fR [\\fIARGUMENTS\\fR]\n";
  page << ".SH OPTIONS\nThe global options may stand before or after the command.\n";
  WriteOptions(page, program.options);
  page << ".SH COMMANDS\n";
  for (const CommandReference& command : program.commands) WriteCommand(page, command);
  if (!program.notes.empty()) {
    page << ".SH EXIT STATUS\n";
    WriteNotes(page, program.notes);
  }
  return page.str();
}

// The generated function answers in two steps. If the previous word is an option that takes a
// value, it completes that value and returns; otherwise it finds the command path and offers that
// command's words.
std::string BashCompletion(const CommandReference& program) {
  CompletionTable table;
  Collect(program, "", table);
  const std::string function = "_" + program.name;
  std::string script = "# bash completion for " + program.name + "\n" + function + "() {\n" +
                       "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                       "  COMPREPLY=()\n  case \"$prev\" in\n";
  // A case branch without a pattern is a shell syntax error, so a branch is written only when its
  // set has names. The same holds for the other sets and for the zsh script.
  if (!table.folder_options.empty()) {
    script += "    " + Joined(table.folder_options) + ") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
  }
  if (!table.file_options.empty()) {
    script += "    " + Joined(table.file_options) + ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
  }
  if (!table.value_options.empty()) script += "    " + Joined(table.value_options) + ") return ;;\n";
  // The slice starts after the program's name and stops before the word being completed: with
  // COMP_CWORD at 3 it holds words 1 and 2.
  script += "  esac\n" + CommandPathScript(table, "\"${COMP_WORDS[@]:1:COMP_CWORD-1}\"") +
            "  local words=\"\"\n  case \"$chain\" in\n";
  for (const auto& [path, words] : table.words) script += "    \"" + path + "\") words=\"" + words + "\" ;;\n";
  // At the top, where chain is empty, the global options are already among the words, so they are
  // added only below it. With -o default, bash falls back to file names when the function leaves
  // COMPREPLY empty.
  script += "  esac\n  [ -n \"$chain\" ] && words=\"$words " + table.global_options +
            "\"\n  COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n}\ncomplete -o default -F " + function + " " +
            program.name + "\n";
  return script;
}

std::string ZshCompletion(const CommandReference& program) {
  CompletionTable table;
  Collect(program, "", table);
  const std::string function = "_" + program.name;
  // compinit reads the #compdef tag from the first line of the file, so nothing may be written
  // before it.
  std::string script = "#compdef " + program.name + "\n# zsh completion for " + program.name + "\n" + function +
                       "() {\n  case \"${words[CURRENT-1]}\" in\n";
  if (!table.folder_options.empty()) script += "    " + Joined(table.folder_options) + ") _files -/; return ;;\n";
  if (!table.file_options.empty()) script += "    " + Joined(table.file_options) + ") _files; return ;;\n";
  if (!table.value_options.empty()) script += "    " + Joined(table.value_options) + ") return ;;\n";
  // In zsh, words counts from 1 and its first element is the program, hence the range from 2 to
  // just before the cursor. The offers go into an array of another name because words is the
  // completion system's own.
  script += "  esac\n" + CommandPathScript(table, "\"${(@)words[2,CURRENT-1]}\"") +
            "  local -a offered\n  case \"$chain\" in\n";
  for (const auto& [path, words] : table.words) script += "    \"" + path + "\") offered=(" + words + ") ;;\n";
  // The closing call matters on the first use: autoloading runs the file's body, which defines the
  // function and must then also complete.
  script += "  esac\n  [[ -n \"$chain\" ]] && offered+=(" + table.global_options +
            ")\n  compadd -a offered\n}\n" + function + " \"$@\"\n";
  return script;
}

}  // namespace tw::app
