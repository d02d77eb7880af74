// Starting the termbase program on a termbase, at a concept.
#pragma once

#include "afx/cstring.h"

// The program is K63TermBase beside the server, or the one the environment
// variable K63_TERMBASE_PROGRAM names. conceptID below 1: the first concept.
// FALSE when it could not be started.
BOOL StartTermBaseProgram(const CString& path, long conceptID);
