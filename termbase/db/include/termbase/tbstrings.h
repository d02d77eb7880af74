// The termbase's texts and messages, from its string resources.
#pragma once

#include "afx/cstring.h"

CString TermBaseString(UINT nID);
// The message in a box with an OK button.
void TermBaseMessage(UINT nID);
