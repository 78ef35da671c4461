// tagwright: plays the Office host and the automation client for the
// component, for people and scripts.
#include <cstdlib>
#include <iostream>
#include <new>
#include <sstream>
#include <string_view>

#include <CLI/CLI.hpp>

#include "after_run_notes.h"
#include "automation/apartment.h"
#include "automation/connection_secrets.h"
#include "automation/error.h"
#include "command_help.h"
#include "command_hints.h"
#include "commands.h"
#include "component_loader.h"
#include "exit_status.h"
#include "json_output.h"
#include "progress_line.h"
#include "session_command.h"

namespace tw::app {

namespace {

// Errors quote database names and dialog input: a password in them is
// masked. Out of memory, a fixed text stands in, since masking needs memory.
// With --json the error is also the run's document, unless the command had
// begun its own (which then holds the error where it can).
int ReportError(bool json, std::string_view what, const tw::automation::AutomationError* error = nullptr) {
  // The progress line goes first, so that the message does not land on the same line.
  StandardErrorProgress().Clear();
  try {
    std::cerr << "tagwright: " << automation::MaskConnectionSecrets(what) << "\n";
    if (json && !JsonDocumentBegun()) {
      // An automation error gives the document its number, source and description as well; any
      // other failure has only its text.
      PrintJsonDocument(error ? ErrorDocument(*error, kExitFailure) : ErrorDocument(std::string(what), kExitFailure));
    }
  } catch (const std::bad_alloc&) {
    std::cerr << "tagwright: out of memory; the run was stopped\n";
    // A literal, because building a JSON object would need memory again. The flag is asked a
    // second time, since memory may have run out after PrintJsonDocument raised it. The 1 written
    // here has to stay equal to kExitFailure.
    if (json && !JsonDocumentBegun()) std::cout << R"({"error": {"message": "out of memory"}, "exit_status": 1})" "\n";
  }
  return kExitFailure;
}

// Help, version and usage errors as CLI11 words them; with --json as the
// run's one document: {"help": TEXT}, {"version": TEXT} or an error.
int ReportParseOutcome(const CLI::App& app, const CLI::ParseError& outcome, bool json) {
  // CLI11 prints the text itself and returns 0 for help and version. Its many nonzero codes, one
  // for each kind of parse error, all become kExitUsage.
  if (!json) return app.exit(outcome) == 0 ? kExitSuccess : kExitUsage;
  std::ostringstream out, err;
  // Both streams are captured, so that CLI11's plain text does not reach standard output ahead of
  // the JSON document.
  const bool success = app.exit(outcome, out, err) == 0;
  std::string text = success ? out.str() : err.str();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (success) {
    // The name of the thrown outcome tells version from help; any other successful outcome is
    // filed as help.
    const char* member = outcome.get_name() == "CallForVersion" ? "version" : "help";
    PrintJsonDocument(nlohmann::ordered_json{{member, text}});
    return kExitSuccess;
  }
  // Standard error gets the text just as CLI11 worded it, while the document holds it without the
  // trailing line breaks.
  std::cerr << err.str();
  PrintJsonDocument(ErrorDocument(text, kExitUsage));
  return kExitUsage;
}

// Office offers verbs 1 to 9; the component ignores any other, so a wrong
// number would run nothing and look like success.
CLI::Validator MenuVerb() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        int verb = 0;
        // To CLI11 an empty string from a validator means the value is accepted, and any other
        // string is the error text. So "9" passes, while "0", "10" and "two" are refused during
        // parsing, before the component is loaded.
        if (CLI::detail::lexical_cast(text, verb) && verb >= 1 && verb <= 9) return {};
        return text + " is not one of the component's verbs: give a number from 1 to 9 (1 Link to " +
               "Contact ... 9 Lookup ACT!)";
      },
      "1-9");
}

// The numbers are written out in this text, so a change to the exit status constants has to be
// made here too.
constexpr const char* kExitStatusFooter =
    "Exit status: 0 success, 1 failure (the message on standard error says what failed), 2 usage error (an "
    "unknown command or option, a missing or bad argument; nothing was run), 3 the run ended but showed an error "
    "in a message box (a failed log-on, the save message, a database that did not open, quote lines refused).";

// Ends a run that returned: the progress line goes, notes follow. A run
// whose work ended normally may still have told the user, in a message
// box, that it failed: for a script that is no success.
int FinishRun(int status) {
  // Asks the apartment, not the command, since a command returns only its status and does not
  // report the message boxes shown on the way.
  const int shown = automation::Apartment::Current().error_messages_shown();
  StandardErrorProgress().Clear();
  PrintAfterRunNotes(std::cerr);
  // A failing status from the command itself wins over the message boxes. Only a success is
  // changed: status 0 with two error messages shown prints the note and returns kExitErrorShown,
  // while status 1 with the same two stays 1.
  if (status != kExitSuccess || shown == 0) return status;
  std::cerr << "tagwright: note: the run showed " << shown << (shown == 1 ? " error message" : " error messages")
            << " (the transcript's message_box events say what); exit status " << kExitErrorShown << "\n";
  return kExitErrorShown;
}

}  // namespace

}  // namespace tw::app

// Declares the command line, parses it, then runs the one chosen command. The options are bound by
// reference to the local structs below, so these hold their defaults until app.parse fills them,
// and they must outlive the parser and the command. Parsing is over before the component is
// loaded, which is why a usage error runs nothing.
int main(int argc, char** argv) {
  using namespace tw::app;
  // Named here so that usage lines say "tagwright", not the path it was run by.
  CLI::App app{"tagwright: runs the Tagwright smart tag component as an Office host would.", "tagwright"};
  // The flag works by throwing out of app.parse, so it reaches ReportParseOutcome like help does,
  // and no command runs.
  app.set_version_flag("--version", std::string("tagwright ") + TAGWRIGHT_VERSION,
                       "Print the program's name and version and exit");
  app.footer(kExitStatusFooter);
  // Exactly one command is asked for at this level; the dispatch below relies on it when it takes
  // the first command that was parsed.
  app.require_subcommand(1);
  GlobalOptions global;
  app.add_option("--home", global.home,
                 "Run the component as if installed in DIR (its lists are DIR/Lists); without it, $TAGWRIGHT_HOME, "
                 "else $XDG_DATA_HOME/tagwright, else ~/.local/share/tagwright")
      ->type_name("DIR");
  app.add_flag("--json", global.json, "Machine-readable output");
  app.add_option("--answers", global.answers,
                 "Answer dialogs and message boxes from this JSON file instead of asking")
      ->type_name("FILE");
  app.add_flag("--open-urls", global.open_urls, "Open browser navigations in the desktop's browser");

  InitOptions init;
  CLI::App* init_command = app.add_subcommand("init", "Create a home with a sample account list and database list");
  init_command->add_flag("--force", init.force, "Replace list files (and with --demo the databases) already there");
  init_command->add_flag("--demo", init.demo,
                         "Also make the demo ACT! databases (Database/Demo.dbf, Database/DemoMultiUser.dbf) and take "
                         "the account list from the demo's companies");
  // The value stays unset when the option is absent, which is how RunInit chooses the ordinary
  // demo database over a generated one. A single N sets three sizes: 1000 means 1,000 sales, 1,000
  // notes and 1,000 activities. Given without --demo it is a usage error, not an option silently
  // ignored.
  init_command
      ->add_option("--records", init.records,
                   "With --demo: make Database/Demo.dbf a generated database of 2,000 contacts and N sales, N "
                   "notes/history items and N activities, to try the reports at size")
      ->type_name("N")
      ->check(CLI::Range(1, 5'000'000))
      ->needs("--demo");

  PromoteOptions promote;
  CLI::App* lists_command = app.add_subcommand("lists", "Work with the home's list files");
  // "lists" does nothing alone, so one of its own commands must follow. The dispatch below
  // therefore tests promote and set-database and has no case for "lists" itself.
  lists_command->require_subcommand(1);
  CLI::App* promote_command = lists_command->add_subcommand(
      "promote", "Copy the generated lists (AccountsTagZM.xml, OdbcSmartTagZM.xml) over the ones the recognizer reads");
  promote_command->add_flag("--yes", promote.yes, "Replace without asking");
  std::string database_name;
  CLI::App* set_database_command = lists_command->add_subcommand(
      "set-database", "Name the database the actions open (an ACT! .dbf path or an ODBC connection string)");
  set_database_command->add_option("database", database_name, "The database name")->required();

  RecognizeOptions recognize;
  CLI::App* recognize_command =
      app.add_subcommand("recognize", "Mark the account references in TEXT (or standard input) as smart tags");
  recognize_command->add_option("text", recognize.text, "The text; read from standard input when absent");
  recognize_command->footer(
      "Prints one line per committed tag: position<TAB>length<TAB>text (positions count UTF-16 code units "
      "from 1); with --json a JSON array of {position, length, type, text}.");

  CLI::App* menu_command =
      app.add_subcommand("menu", "Show the tag's menu as Office asks for it (caption, verb count, verb captions)");

  InvokeOptions invoke;
  CLI::App* invoke_command = app.add_subcommand("invoke", "Pick verb VERB on a tag with text TEXT, as Office does");
  invoke_command->add_option("verb", invoke.verb, "The verb: 1 Link to Contact ... 9 Lookup ACT!")
      ->required()
      ->check(MenuVerb());
  // No check is attached, since any name is allowed: one other than word or excel gets a Word
  // document as its target, and the name is handed to the component as given.
  invoke_command->add_option("--app", invoke.app, "The host: word, excel, or an application name as Office gives it")
      ->capture_default_str();
  invoke_command->add_option("--text", invoke.text, "The tag's text")->required();
  invoke_command
      ->add_option("--document", invoke.document,
                   "Word: open the text document at PATH as it is (what the verb changes is saved into it), or "
                   "make a new one there")
      ->type_name("PATH");
  invoke_command->add_option("--workbook", invoke.workbook, "Excel: save the workbook at PATH, a new file, first")
      ->type_name("PATH");
  invoke_command->add_option("--csv", invoke.csv, "Excel: open this CSV file as the workbook (it is never written)")
      ->type_name("FILE");
  invoke_command->add_flag("--force", invoke.force,
                           "Replace a file at --workbook, or at --document when it cannot be opened");

  CallOptions call;
  CLI::App* call_command = app.add_subcommand("call", "Call a public method of the action class by name");
  // Not marked required, because --list works without a method. The callback below refuses the
  // case where both are absent.
  call_command->add_option("method", call.method,
                           "The method, e.g. InsertPivotTable, AddOutLookdata, or an identity member such as "
                           "VerbCaptionFromID");
  call_command->add_option("values", call.values, "The method's parameters in order (more follow by name with --arg)")
      ->type_name("VALUE");
  call_command->add_flag("--recognizer", call.recognizer,
                         "Call an identity member of the recognizer (ProgId, Name, Desc, SmartTagCount, SmartTagName, "
                         "SmartTagDownloadURL) instead of the action class");
  call_command->add_flag("--list", call.list,
                         "List the action class's methods (with --recognizer the recognizer's members) with their "
                         "parameters");
  call_command->add_option("--arg", call.arguments, "A parameter by name, NAME=VALUE (repeatable)")
      ->type_name("NAME=VALUE");
  call_command->add_option("--app", call.app, "Pass a new excel, word or outlook application as oex");
  call_command->add_option("--workbook", call.workbook, "Excel: save the workbook at PATH, a new file, first")
      ->type_name("PATH");
  call_command->add_option("--csv", call.csv, "Excel: open this CSV file as the workbook (it is never written)")
      ->type_name("FILE");
  call_command->add_flag("--force", call.force, "Replace a file already at --workbook or --output");
  AddReportOptions(*call_command, call.report);
  // Runs when the options of "call" have been parsed. The error it throws is one of CLI11's parse
  // errors, so a bare "tagwright call" ends as a usage error with exit status 2, while "tagwright
  // call --list" passes.
  call_command->parse_complete_callback([&call] {
    if (call.method.empty() && !call.list) {
      throw CLI::RequiredError("call needs the method's name (tagwright call --list lists them)",
                               CLI::ExitCodes::RequiredError);
    }
  });
  call_command->footer(
      "Parameters of the common list that are not given get an automation client's defaults: VerbID 0, "
      "empty texts, a new property bag, oex from --app, dbName from the home's database list.");

  ImportOptions import;
  CLI::App* import_command =
      app.add_subcommand("import", "Make a new ACT! database at PATH from CSV files of contacts, products, ...");
  import_command->add_option("--database", import.database, "The new database file")->type_name("PATH")->required();
  for (const char* table : {"contacts", "products", "sales", "notes", "activities"}) {
    // Indexing creates the entry for each table, whether or not its option is given, so an entry's
    // presence does not show that a file was named. The option keeps a reference to the entry, so
    // the container must not move entries when later tables are added.
    import_command->add_option(std::string("--") + table, import.files[table], std::string("CSV file of ") + table)
        ->type_name("FILE");
  }
  import_command->add_flag("--multi-user", import.multi_user, "Users must log on to the new database");
  import_command->add_flag("--force", import.force, "Replace a file already at PATH");

  SessionOptions session;
  CLI::App* session_command = app.add_subcommand(
      "session", "Run commands from FILE (or standard input), one per line, on one component that keeps its state");
  session_command->add_option("file", session.file, "The commands; standard input when absent")->type_name("FILE");
  session_command->add_flag("--interactive", session.interactive,
                            "At a terminal: a prompt with line editing and history (Up, Ctrl-R)");
  session_command->add_flag("--stop-on-error", session.stop_on_error, "End the session at the first line that fails");
  session_command->footer(
      "Each line is a recognize, menu, invoke or call command as on the command line, quoted as in a shell; "
      "blank lines and # comments are skipped. Global options (--home, --json, --answers, --open-urls) are given "
      "to session and hold for every line. Example:\n"
      "  printf 'call GetSalesdata --text Acme --all-dates\\ncall GetActivitydata --text Acme\\n' | "
      "tagwright session --home DIR\n"
      "(the date range confirmed for the first report serves the second).\n"
      "Exit status: that of the first line that failed (0 when all succeeded); with --json one JSON object per "
      "line (JSON Lines).");

  // Global options may also follow the command name.
  for (CLI::App* sub : app.get_subcommands({})) sub->fallthrough();
  // The loop above reaches only the direct children of the app, and these two sit one level lower
  // under "lists". In "lists promote --json" the flag passes from promote to lists and from there
  // to the app, so every level needs the setting.
  promote_command->fallthrough();
  set_database_command->fallthrough();
  FinishHelp(app, TAGWRIGHT_VERSION);

  // Parsing has a try block of its own: CLI11's parse errors are standard exceptions too, and the
  // general handler further down would report them as failures with exit status 1.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version end the run as a success; every other parse error is
    // a usage error, whatever CLI11's own code for it.
    return ReportParseOutcome(app, error, WantsJson(argc, argv));
  }

  try {
    // Created inside the try block, so that a failure to find the home or load the component is
    // reported like any other. It stays alive through the command and FinishRun.
    ComponentLoader component(ComponentLoader::DefaultLibrary(), ResolveHome(global));
    // A lambda, so that each command can return its status directly and all of them still pass
    // through FinishRun.
    const auto run_chosen_command = [&]() -> int {
      if (init_command->parsed()) return RunInit(global, init);
      if (recognize_command->parsed()) return RunRecognize(global, recognize);
      if (menu_command->parsed()) return RunMenu(global);
      if (invoke_command->parsed()) return RunInvoke(global, invoke);
      if (promote_command->parsed()) return RunListsPromote(global, promote);
      if (set_database_command->parsed()) return RunListsSetDatabase(global, database_name);
      if (call_command->parsed()) return RunCall(global, call);
      if (import_command->parsed()) return RunImport(global, import);
      if (session_command->parsed()) {
        // The session gets pointers to the same parser, commands and option structs that were
        // declared above, so it needs no second declaration of them. They are locals of main and
        // outlive the call.
        return RunSession(global, session,
                          {&app, &global, recognize_command, &recognize, menu_command, invoke_command, &invoke,
                           call_command, &call});
      }
      // A command that has no test above would end here, doing nothing and reporting success, so a
      // newly declared command needs its own line in this list.
      return kExitSuccess;
    };
    // Reached only when the command returns. An exception goes to the handlers below instead,
    // which print no notes after the run and return kExitFailure even if message boxes were shown.
    return FinishRun(run_chosen_command());
  } catch (const tw::automation::AutomationError& error) {
    // Advice in messages names the --home of this run, so it can be followed as it is.
    return ReportError(global.json, WithHomeInHints(ErrorMessage(error), global), &error);
  } catch (const std::bad_alloc&) {
    // This handler has to stand before the one for std::exception, which would otherwise catch
    // std::bad_alloc as well and lose this advice.
    return ReportError(global.json,
                       "out of memory: the work needs more memory than this machine gives the command. Hand it a "
                       "smaller input (for recognize, split the text into pieces).");
  } catch (const std::exception& error) {
    // No automation error is passed along, so with --json the document has a message but no
    // number, source or description.
    return ReportError(global.json, WithHomeInHints(error.what(), global));
  } catch (...) {
    // Without this handler an exception of a foreign type would terminate the process, leaving no
    // message, no JSON document and no defined exit status.
    return ReportError(global.json, "stopped by an unexpected internal error; nothing more is known about it.");
  }
}
