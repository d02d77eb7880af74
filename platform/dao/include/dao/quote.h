// Text from outside as a Jet literal, so that a value can never change what
// a statement does: in single quotes, with every quote inside doubled.
#pragma once

#include "afx/cstring.h"

CString DaoQuoteText(const CString& strText);
