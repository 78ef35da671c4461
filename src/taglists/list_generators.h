// The list generators: ExportRegCode writes the account list from the ACT!
// contacts and the database list; ExportACTCode writes the database list
// alone. Both write the "ZM" names through the file system object and
// report any failure in one message box ("source-->description", title
// "Error") instead of to their caller. ExportRegCode reads every contact
// before it creates a file, so an ACT! failure leaves both lists as they were.
#pragma once

#include <string>
#include <vector>

namespace tw::taglists {

void ExportRegCode();
void ExportACTCode();

// The account references (the terms the recognizer matches) that the last
// ExportRegCode on this thread wrote with a blank for each "&", as the list
// format asks: a company so named is never tagged by its full name. Each
// once, in the order written; empty before the first generation. Hosts use
// it to warn; the generator itself shows nothing more than before.
const std::vector<std::string>& ReferencesWrittenWithoutAmpersand();

}  // namespace tw::taglists
