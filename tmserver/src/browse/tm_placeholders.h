// Filling the places of a statement in one pass: a text put into one place
// is never searched for further places, so a table name or a value cannot
// reach into the rest of the statement.
#pragma once

#include <initializer_list>

#include "afx/cstring.h"

struct TMPlaceholder {
    const char* pszPlace;
    CString strText;
};

CString TMFillPlaceholders(const CString& statement, std::initializer_list<TMPlaceholder> places);
