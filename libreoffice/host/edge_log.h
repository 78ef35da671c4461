// What the extension tells the person who runs LibreOffice: one line per
// event on LibreOffice's standard error (its log), starting "Tagwright: ".
// LibreOffice must never see an exception from the component's own code, so
// every entry point catches at its edge and reports here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tw::libreoffice {

// Writes "Tagwright: <line>" and a new line. Safe from any thread.
void LogLine(std::string_view line);

// Sends the log's lines to `sink` instead of standard error (tests); an
// empty function goes back to standard error.
void SetLogSink(std::function<void(std::string_view)> sink);

// The exception being handled, described for a person: an automation
// error's source, number and description; a standard exception's message.
// Call only inside a catch block.
std::string DescribeCurrentException();

}  // namespace tw::libreoffice
