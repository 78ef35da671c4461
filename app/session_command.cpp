/*
 * Reads command lines from a file, standard input or a prompt and runs them on one host session.
 * RunSession opens a LineSource and passes its lines to SessionRunner::Run, which splits them into
 * words, lets Execute parse and run them, and turns the outcome into a status and a report. The
 * parser and the option structs it fills belong to the caller and are shared by all lines, so the
 * structs are reset before each parse; what carries over lives in the HostSession. With JSON
 * output, std::cout is captured while a command runs and its text goes into the line's object.
 */
#include "session_command.h"

#include <iostream>
#include <memory>
#include <new>
#include <sstream>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "automation/apartment.h"
#include "automation/connection_secrets.h"
#include "automation/error.h"
#include "automation/regular_file.h"
#include "automation/terminal_io.h"
#include "automation/text_file.h"
#include "command_words.h"
#include "exit_status.h"
#include "host_session.h"
#include "line_editor.h"
#include "report_options.h"
#include "transcript_output.h"

namespace tw::app {

namespace {

// The report's Date Range dialog, by its form name.
constexpr std::string_view kDateRangeDialog = "Dialog";

// Where the lines come from: a file, standard input, or the prompt.
class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual std::optional<std::string> Next() = 0;
};

class TextLines : public LineSource {
 public:
  explicit TextLines(std::string text) : text_(std::move(text)) {}
  std::optional<std::string> Next() override {
    // A last line without a newline is still returned: "menu\ncall" gives "menu", then "call",
    // then nullopt, because the second read leaves eofbit set.
    if (!text_.good()) return std::nullopt;
    std::string line;
    if (!std::getline(text_, line)) return std::nullopt;
    return line;
  }

 private:
  std::istringstream text_;
};

class StandardInputLines : public LineSource {
 public:
  std::optional<std::string> Next() override {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    return line;
  }
};

class PromptLines : public LineSource {
 public:
  PromptLines() : editor_("tagwright> ") {}
  std::optional<std::string> Next() override { return editor_.ReadLine(); }

 private:
  LineEditor editor_;
};

// Why the options cannot run a session, or "" when they can.
std::string UsageProblem(const SessionOptions& options) {
  if (!options.interactive) return {};
  if (options.file) return "--interactive reads from the terminal; leave out the FILE";
  if (!automation::StandardInputIsTerminal()) {
    return "--interactive needs a terminal at standard input; to run commands from a pipe or a file, leave out "
           "--interactive";
  }
  return {};
}

// A session file is read and decoded whole before any line runs, so a bad byte near its end stops
// the session before a command has had any effect. The other two sources are read line by line as
// the session goes on.
std::unique_ptr<LineSource> OpenLines(const SessionOptions& options) {
  if (options.interactive) return std::make_unique<PromptLines>();
  if (!options.file) return std::make_unique<StandardInputLines>();
  std::string bytes;
  if (const std::error_code error = automation::ReadRegularFile(*options.file, bytes)) {
    throw std::runtime_error("cannot read the session file " + options.file->string() + ": " + error.message());
  }
  automation::DecodedText decoded = automation::DecodeTextFile(bytes);
  if (!decoded.ok()) {
    throw std::runtime_error("the session file " + options.file->string() + " is not UTF-8 text: line " +
                             std::to_string(decoded.bad_line) + ": " + decoded.reason);
  }
  return std::make_unique<TextLines>(std::move(decoded.text));
}

// A line that cannot run; the message says why and what to do.
struct LineUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Sends what std::cout receives into a string while it lives.
class CapturedOutput {
 public:
  // Members are initialised in declaration order, so buffer_ must stay declared before previous_,
  // whose initialiser already uses it.
  CapturedOutput() : previous_(std::cout.rdbuf(buffer_.rdbuf())) {}
  ~CapturedOutput() { std::cout.rdbuf(previous_); }
  std::string text() const { return buffer_.str(); }

 private:
  std::ostringstream buffer_;
  std::streambuf* previous_;
};

class SessionRunner {
 public:
  SessionRunner(const GlobalOptions& global, const SessionCommandLine& command_line)
      : global_(global), command_line_(command_line), session_(global) {}

  // Runs one line; nullopt for a blank line or a comment, else its status.
  std::optional<int> Run(int number, const std::string& line) {
    std::vector<std::string> words;
    try {
      words = SplitCommandWords(line);
    } catch (const CommandWordsError& error) {
      Report(number, line, kExitUsage, error.what(), {});
      return kExitUsage;
    }
    if (!words.empty() && words.front() == "tagwright") words.erase(words.begin());  // as typed at a shell
    if (words.empty()) return std::nullopt;

    int status = kExitSuccess;
    std::string message;
    std::string printed;
    automation::Apartment::Current().ResetErrorMessageCount();
    {
      // The block ends the capture before Report runs; otherwise the line's JSON object would be
      // written into the buffer instead of to standard output.
      std::unique_ptr<CapturedOutput> capture = global_.json ? std::make_unique<CapturedOutput>() : nullptr;
      try {
        status = Execute(words);
      } catch (const LineUsageError& error) {
        // LineUsageError and std::bad_alloc are std::exception too, so their handlers must stay
        // ahead of the general one to keep their own status or message.
        status = kExitUsage;
        message = error.what();
      } catch (const automation::AutomationError& error) {
        status = kExitFailure;
        message = error.description() + " (error " + std::to_string(error.number()) + " from " + error.source() + ")";
      } catch (const std::bad_alloc&) {
        status = kExitFailure;
        message = "out of memory: the command needs more memory than this machine gives it";
      } catch (const std::exception& error) {
        status = kExitFailure;
        message = error.what();
      }
      if (capture) printed = capture->text();
    }
    // As for a single command: a line whose work ended normally but told
    // the user of a failure in a message box is no success for a script.
    const int shown = automation::Apartment::Current().error_messages_shown();
    automation::Apartment::Current().ResetErrorMessageCount();
    if (status == kExitSuccess && shown > 0) {
      status = kExitErrorShown;
      message = "the command showed " + std::to_string(shown) + (shown == 1 ? " error message" : " error messages") +
                " in a message box (the transcript's message_box events say what)";
    }
    // Reached after a failure too, since the handlers above do not rethrow.
    session_.EndCommand();
    Report(number, line, status, automation::MaskConnectionSecrets(message), printed);
    return status;
  }

 private:
  // A parse writes only the options a line gives, so without the resets here an invoke 2 that
  // follows invoke 1 --text "Acme" would run with the old text. Assigning global_ brings back the
  // options given to the session itself.
  int Execute(const std::vector<std::string>& words) {
    *command_line_.global = global_;
    *command_line_.recognize_options = RecognizeOptions{};
    *command_line_.invoke_options = InvokeOptions{};
    *command_line_.call_options = CallOptions{};
    // The first word comes last: invoke 1 is passed as {"1", "invoke"}.
    std::vector<std::string> reversed(words.rbegin(), words.rend());  // as CLI11 takes them
    CLI::App& app = *command_line_.app;
    try {
      // A repeated parse first clears the results of the one before, so the count() and parsed()
      // calls below speak of this line alone.
      app.parse(reversed);
    } catch (const CLI::ParseError& error) {
      std::ostringstream complaint;
      // For --help, exit() writes the help to std::cout, where a JSON run captures it, and returns
      // 0. For other errors complaint is dropped, as error.what() carries the message.
      if (app.exit(error, std::cout, complaint) == 0) return kExitSuccess;  // --help
      throw LineUsageError(error.what() + std::string(" (COMMAND --help shows the command's options)"));
    }
    for (const CLI::Option* option : app.get_options()) {
      if (option->count() > 0) {
        throw LineUsageError(option->get_name() + " applies to the whole session: give it to tagwright session "
                             "itself, not to one line");
      }
    }
    if (command_line_.recognize->parsed()) {
      if (!command_line_.recognize_options->text) {
        throw LineUsageError("in a session, recognize takes its text on the line, e.g. recognize \"Acme Widgets\" "
                             "(the session's input holds its commands)");
      }
      return RunRecognize(session_.global(), *command_line_.recognize_options, session_.Recognizer());
    }
    if (command_line_.menu->parsed()) return RunMenu(session_.global(), session_.Action());
    if (command_line_.invoke->parsed()) return RunInvoke(session_, *command_line_.invoke_options);
    if (command_line_.call->parsed()) {
      const CallOptions& call = *command_line_.call_options;
      const ReportOptions& report = call.report;
      // Date options are accepted until the dialog has been shown in this session; after that a
      // report method runs only without them, and other methods are not affected.
      if (IsReportMethod(call.method) && (report.from || report.to || report.all_dates) &&
          session_.FormWasShown(kDateRangeDialog)) {
        throw LineUsageError(
            "the report date range was already asked for in this session, and the component keeps it for the "
            "rest of the session (as in Office); leave out --from, --to and --all-dates to report on that range, "
            "or start a new session for another range");
      }
      return RunCall(session_, call);
    }
    // The line parsed but named none of the four commands. words is not empty here, as Run returns
    // early on an empty list, so front() is valid.
    const std::vector<CLI::App*> parsed = app.get_subcommands();
    const std::string name = parsed.empty() ? words.front() : parsed.front()->get_name();
    throw LineUsageError(name + " does not run inside a session (a session runs recognize, menu, invoke and "
                         "call); run it as a command of its own: tagwright " + name + " ...");
  }

  // Text: failures on standard error. JSON: one object per line with the
  // line's number, the command, its exit status, what it printed, and the
  // error when it failed.
  void Report(int number, const std::string& line, int status, const std::string& message,
              const std::string& printed) {
    if (!global_.json) {
      if (status != kExitSuccess) std::cerr << "tagwright: line " << number << ": " << message << "\n";
      return;
    }
    nlohmann::ordered_json out;
    out["line"] = number;
    out["command"] = automation::MaskConnectionSecrets(line);
    out["exit_status"] = status;
    // With exceptions off, text that is not JSON parses to a discarded value, neither object nor
    // array, so it ends up whole under "output". Printed {"count":2} instead adds a count field
    // beside line, command and exit_status, and [1] becomes tags.
    const nlohmann::ordered_json output = nlohmann::ordered_json::parse(printed, nullptr, false);
    if (output.is_object()) {
      for (const auto& [key, value] : output.items()) out[key] = value;
    } else if (output.is_array()) {
      out["tags"] = output;
    } else if (!printed.empty()) {
      out["output"] = printed;
    }
    if (status != kExitSuccess) {
      // An error object the command printed keeps its other fields and gets this message; any
      // other kind of value is replaced first, since indexing a string by key, for one, would
      // throw.
      if (!out.contains("error") || !out["error"].is_object()) out["error"] = nlohmann::ordered_json::object();
      out["error"]["message"] = message;
    }
    std::cout << DumpJson(out) << "\n" << std::flush;
  }

  // A copy, because each parse may write to the caller's struct behind command_line_.global.
  GlobalOptions global_;
  SessionCommandLine command_line_;
  HostSession session_;
};

}  // namespace

int RunSession(const GlobalOptions& global, const SessionOptions& session_options,
               const SessionCommandLine& command_line) {
  const SessionOptions options = session_options;  // the lines are parsed into the caller's options
  if (const std::string problem = UsageProblem(options); !problem.empty()) {
    std::cerr << "tagwright: " << problem << "\n";
    return kExitUsage;
  }
  // Opened before the runner is built, so an unreadable file throws before a host session exists.
  std::unique_ptr<LineSource> lines = OpenLines(options);
  if (!options.file && !options.interactive && automation::StandardInputIsTerminal()) {
    std::cerr << "tagwright: type one command per line (e.g. menu, or invoke 1 --text \"Acme\"); end with Ctrl-D. "
                 "--interactive gives a prompt with history.\n";
  }
  SessionRunner runner(global, command_line);
  int first_failure = kExitSuccess;
  int number = 0;
  while (std::optional<std::string> line = lines->Next()) {
    ++number;
    const std::optional<int> status = runner.Run(number, *line);
    if (!status || *status == kExitSuccess) continue;
    if (first_failure == kExitSuccess) first_failure = *status;
    if (options.stop_on_error) break;
  }
  return first_failure;
}

}  // namespace tw::app
