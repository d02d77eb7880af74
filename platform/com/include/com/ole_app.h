// The framework's OLE start-up and the application's automation lock: while
// automation objects of the application are alive (documents created through
// automation call AfxOleLockApp), the application must not close.
#pragma once

#include "win/types.h"

// OleInitialize for the calling thread; FALSE when it fails.
BOOL AfxOleInit();
void AfxOleTerm(BOOL bJustRevoke = FALSE);

void AfxOleLockApp();
void AfxOleUnlockApp();
// TRUE when no object holds the application.
BOOL AfxOleCanExitApp();
