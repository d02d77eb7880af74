// The process-wide framework state shared by the resource, application and
// message-box sources.
#pragma once

#include "win/types.h"

// Set once by AfxWinInit: the program's module.
void AfxSetInstanceHandle(HINSTANCE hInstance);

// Whether the module's string table has the string, or any string of the
// block of 16 that a string resource name (id / 16 + 1) stands for.
BOOL AfxModuleHasString(HINSTANCE hModule, UINT uID);
BOOL AfxModuleHasStringBlock(HINSTANCE hModule, UINT nBlock);
