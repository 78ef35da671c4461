/*
 * Copies the CLI11 command tree into a tree of CommandReference values and derives the extra help
 * from it. That copy feeds the global options shown in each command's footer, the manual page and
 * the shell completions. FinishHelp has to run once, after the commands and options are defined,
 * because what is added later is missing from the copy. The copy is taken before the footers are
 * extended, or the notes would contain the global options as well.
 */
#include "command_help.h"

#include <iostream>
#include <map>
#include <memory>

#include "command_reference.h"

namespace tw::app {

namespace {

// One example per command, by its path below the program.
const std::map<std::string, std::string>& Examples() {
  // The key is the command's path, with a blank between the levels. A key that matches no command
  // is never looked up, so a renamed command loses its example without an error.
  static const std::map<std::string, std::string> examples = {
      {"init", "tagwright --home ~/tw init --demo"},
      {"lists", "tagwright --home ~/tw lists promote --yes"},
      {"lists promote", "tagwright --home ~/tw lists promote --yes"},
      {"lists set-database", "tagwright --home ~/tw lists set-database ~/tw/Database/Demo.dbf"},
      {"recognize", "tagwright --home ~/tw recognize \"Acme Ltd asked for a quote\""},
      {"menu", "tagwright --home ~/tw menu --json"},
      {"invoke", "tagwright --home ~/tw invoke 1 --app word --text Acme --document ~/tw/Quote.doc"},
      {"call", "tagwright --home ~/tw call GetSalesdata --text Acme --all-dates"},
      {"import", "tagwright --home ~/tw import --database ~/tw/Database/Mine.dbf --contacts ~/tw/contacts.csv"},
  };
  return examples;
}

// CLI11 hides an option whose group is empty from its help; the same mark keeps it out of the
// reference.
bool Documented(const CLI::Option& option) { return !option.get_group().empty(); }

OptionReference ReferenceOf(const CLI::Option& option) {
  OptionReference reference;
  reference.argument = !option.nonpositional();
  reference.required = option.get_required();
  reference.description = option.get_description();
  if (reference.argument) {
    reference.name = option.get_name(true);
  } else {
    // CLI11 stores names without their dashes, so they are put back here. The first long name
    // wins, and a short one is used only when there is no long one.
    reference.name = option.get_lnames().empty() ? "-" + option.get_snames().front() : "--" + option.get_lnames().front();
    // A flag has a type size of 0 and so gets no value name.
    if (option.get_type_size_max() > 0) reference.value = option.get_type_name();
  }
  return reference;
}

// `program_notes`: the program's footer, which commands inherit; said once.
CommandReference ReferenceOf(const CLI::App& command, const std::string& path, const std::string& program,
                             const std::string& program_notes) {
  CommandReference reference;
  reference.name = path.empty() ? program : command.get_name();
  reference.usage = path.empty() ? program : program + " " + path;
  reference.description = command.get_description();
  // "tagwright: runs ..." is the help's heading; the name is said already.
  if (const std::string heading = program + ": "; reference.description.rfind(heading, 0) == 0) {
    reference.description.erase(0, heading.size());
  }
  // A command created after the program's footer was set starts with a copy of it. Only a footer
  // that differs is the command's own.
  if (path.empty() || command.get_footer() != program_notes) reference.notes = command.get_footer();
  if (const auto example = Examples().find(path); example != Examples().end()) reference.example = example->second;
  for (const CLI::Option* option : command.get_options()) {
    // Each command has its own --help; it is listed for the program and left out below it.
    if (!Documented(*option) || (!path.empty() && option == command.get_help_ptr())) continue;
    reference.options.push_back(ReferenceOf(*option));
  }
  // The empty filter returns every subcommand. Without an argument CLI11 would give only those
  // found while parsing.
  for (const CLI::App* sub : command.get_subcommands({})) {
    reference.commands.push_back(
        ReferenceOf(*sub, (path.empty() ? "" : path + " ") + sub->get_name(), program, program_notes));
  }
  return reference;
}

// The program's options that hold for every command, laid out as --help
// lays out a command's own.
std::string GlobalOptionsText(const CommandReference& program) {
  std::string text = "Global options (before or after the command):\n";
  for (const OptionReference& option : program.options) {
    if (option.argument || option.name == "--help" || option.name == "--version") continue;
    std::string left = "  " + option.name + (option.value.empty() ? "" : " " + option.value);
    // Pads the left part to 30 characters, or adds one blank when it is longer: 8 characters
    // become 30, and 34 become 35.
    left.resize(std::max<size_t>(left.size() + 1, 30), ' ');
    text += left + option.description + "\n";
  }
  return text;
}

// Appends the global options and the example to each command's footer, then does the same for the
// commands below it. A second run would append them again.
void AddToFooters(CLI::App& command, const std::string& path, const std::string& global_options,
                  const std::string& program) {
  for (CLI::App* sub : command.get_subcommands({})) {
    const std::string sub_path = (path.empty() ? "" : path + " ") + sub->get_name();
    std::string footer = sub->get_footer();
    if (!footer.empty()) footer += "\n\n";
    footer += global_options;
    if (const auto example = Examples().find(sub_path); example != Examples().end()) {
      footer += "\nExample:\n  " + example->second;
    }
    sub->footer(footer);
    AddToFooters(*sub, sub_path, global_options, program);
  }
}

}  // namespace

void FinishHelp(CLI::App& program, const std::string& version) {
  const std::string name = program.get_name();
  // Taken before the footers grow, so each document says a thing once.
  auto reference = std::make_shared<const CommandReference>(ReferenceOf(program, "", name, program.get_footer()));
  AddToFooters(program, "", GlobalOptionsText(*reference), name);

  // The callbacks run during parsing, after FinishHelp has returned, so each holds its own share
  // of the reference. Both options are added after the copy was taken and have an empty group, so
  // no help or document lists them.
  program
      .add_flag_callback("--help-man",
                         [reference, version] {
                           std::cout << ManualPage(*reference, version);
                           // Leaves the parse by exception once the page is out, with CLI11's exit
                           // code for success, so no command runs.
                           throw CLI::Success();
                         })
      ->group("");
  program
      .add_option_function<std::string>(
          "--completion",
          [reference](const std::string& shell) {
            // The IsMember check below admits only bash and zsh, so whatever is not zsh is bash
            // here.
            std::cout << (shell == "zsh" ? ZshCompletion(*reference) : BashCompletion(*reference));
            throw CLI::Success();
          })
      ->check(CLI::IsMember({"bash", "zsh"}))
      ->group("");
}

}  // namespace tw::app
