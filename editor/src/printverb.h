// The print verbs of the command line: "-p document" prints on the default
// printer, "-pt document printer" on the printer of that name, or into a
// PDF file where the name is a file's (it ends in ".pdf" or names a folder).
#pragma once

class CCommandLineInfo;
class CDocTemplate;

// 0 when the document was printed; otherwise the user was told why not
// and the program's exit status is returned.
int PrintFromCommandLine(CDocTemplate* pTemplate, const CCommandLineInfo& cmdInfo);
