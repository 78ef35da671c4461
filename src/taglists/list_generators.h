// The list generators: ExportRegCode writes the account list from the ACT!
// contacts and the database list; ExportACTCode writes the database list
// alone. Both write the "ZM" names through the file system object and
// report any failure in one message box ("source-->description", title
// "Error") instead of to their caller.
#pragma once

namespace tw::taglists {

void ExportRegCode();
void ExportACTCode();

}  // namespace tw::taglists
