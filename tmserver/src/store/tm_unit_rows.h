// One language's rows of a new unit, as storing and the transfer between
// memories both write them: the data row (not indexed yet) and the aux row.
#pragma once

#include "afx/cstring.h"
#include "afx/datetime.h"
#include "win/types.h"

class CTMAuxSet;
class CTMDataSet;

struct TMUnitRows {
    LONG nCodePage;
    LONG nWords;
    LPCSTR pszText;
    LONG nUsed;
    LPCSTR pszIndexString;
    // The tagged text, only in the tables of the analysis flag (NULL: none).
    LPCSTR pszFormat;
    COleDateTime created;
    LPCSTR pszCreatedID;
    COleDateTime lastUsed;
    COleDateTime lastModified;
    LPCSTR pszModifiedID;
    LONG nProjectID;
    LONG nSourceID;
};

// Adds both rows of the unit nTID; database errors pass to the caller.
void TMAddUnitRows(CTMDataSet& data, CTMAuxSet& aux, LONG nTID, const TMUnitRows& rows);
