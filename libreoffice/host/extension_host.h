// The host side of the extension inside LibreOffice's process: what a host
// sets up before the component's objects are made, as the tagwright command
// does for a terminal.
//   - The home: $TAGWRIGHT_HOME when set, else the folder the extension was
//     installed in (its packaged lists). The component reads its lists and
//     settings there, and the stand-ins keep their files there (journal
//     entries in "Journal").
//   - The stand-ins for the applications LibreOffice does not replace: ACT!,
//     Outlook, the browser, ADO, ODBC and the file system object. Word and
//     Excel are not registered: the document is LibreOffice's own.
//   - Per thread: a user interface that answers message boxes with OK and
//     reports each in the log, since LibreOffice gives the extension no
//     window of its own to show them in.
#pragma once

#include <filesystem>
#include <memory>

#include "automation/dispatch.h"
#include "automation/smart_tags.h"

namespace tw::libreoffice {

// Sets the process up once; later calls do nothing. Safe from any thread.
void PrepareProcess();

// Sets the calling thread up once (its user interface). Call before any
// component code runs on the thread.
void PrepareThread();

// The home the component runs in.
std::filesystem::path HomeFolder();

// New component objects by ProgID, as Office makes them. Raise the
// constructor's error (a missing list, for instance).
std::shared_ptr<automation::ISmartTagRecognizer> CreateRecognizer();
std::shared_ptr<automation::ISmartTagAction> CreateAction();

}  // namespace tw::libreoffice
