// The prompts of documents and their file names, on the resource chain
// after every module of the program, so a program's table can say them
// differently.
#pragma once

#include "afx/cstring.h"
#include "win/types.h"

namespace afx {

void RegisterDocumentStrings();
// The string from the first module along the resource chain that has it.
CString LoadChainString(UINT nID);

// How the file dialog is asked for a document's name (the common dialog's
// flags: hide the read-only box; the file must exist / confirm overwriting).
constexpr DWORD kOpenFileFlags = 0x00000004 | 0x00001000;
constexpr DWORD kSaveFileFlags = 0x00000004 | 0x00000002;

} // namespace afx
