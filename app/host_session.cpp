#include "host_session.h"

#include <iostream>

#include "answer_file.h"
#include "automation/apartment.h"
#include "automation/registry.h"
#include "automation/scripted_ui.h"
#include "automation/terminal_io.h"
#include "automation/terminal_ui.h"
#include "json_output.h"
#include "progress_line.h"
#include "platform/excel/excel_stand_in.h"
#include "platform/stand_ins.h"
#include "transcript_output.h"

namespace tw::app {

HostSession::HostSession(const GlobalOptions& global) : global_(global) {
  platform::StandInSettings settings;
  settings.home = ResolveHome(global);
  settings.open_urls_on_desktop = global.open_urls;
  platform::RegisterStandIns(settings);
  platform::excel::SetStatusBarDisplay([](const std::string& text) { StandardErrorProgress().Show(text); });

  // An answer file wins even at a terminal. With neither, can_ask_ stays false.
  if (global.answers) {
    auto scripted = std::make_shared<automation::ScriptedUserInterface>();
    LoadAnswerFile(*global.answers, *scripted);
    user_interface_ = scripted;
    can_ask_ = true;
  } else if (automation::StandardInputIsTerminal()) {
    can_ask_ = true;
    // Drawn on standard error, the terminal's other stream: standard output
    // carries the results and the --json document, often into a file.
    user_interface_ = std::make_shared<automation::TerminalUserInterface>(std::cin, std::cerr, true);
  } else {
    // Nobody to ask: a question fails with an error that names it.
    user_interface_ = std::make_shared<automation::ScriptedUserInterface>();
  }
  SetUserInterface();
}

automation::ObjectRef HostSession::Recognizer() {
  if (!recognizer_) recognizer_ = automation::CreateObject("Orvello.SmartTagRecognizerMeridel");
  return recognizer_;
}

automation::ObjectRef HostSession::Action() {
  if (!action_) action_ = automation::CreateObject("Orvello.SmartTagActionMeridel");
  return action_;
}

void HostSession::SetUserInterface() { automation::Apartment::Current().SetUserInterface(user_interface_); }

void HostSession::EndCommand() {
  ForgetTranscript();
  SetUserInterface();
}

void HostSession::ForgetTranscript() {
  automation::Transcript& transcript = automation::Apartment::Current().transcript();
  // The names must be gathered before Clear, because FormWasShown looks only in forms_shown_. A
  // form of the command still running is therefore not counted yet.
  for (const automation::TranscriptEvent* form : transcript.OfKind("form")) {
    if (const automation::Variant* name = form->Find("name")) forms_shown_.insert(name->ToString());
  }
  transcript.Clear();
}

void HostSession::PrintTranscript(const nlohmann::ordered_json& extra) {
  // Takes the progress text off standard error first, so that it does not run into the results on
  // a shared terminal.
  StandardErrorProgress().Clear();
  automation::Transcript& transcript = automation::Apartment::Current().transcript();
  if (global_.json) {
    // A copy, so masking leaves the caller's object as it was.
    nlohmann::ordered_json out = extra;
    MaskConnectionSecretsIn(out);  // results, errors and arguments quote connection strings
    out["events"] = TranscriptToJson(transcript)["events"];
    PrintJsonDocument(out);
  } else {
    // The app:: is needed: inside the class the plain name finds the member function, which hides
    // the free one.
    app::PrintTranscript(transcript, std::cout);
  }
}

}  // namespace tw::app
