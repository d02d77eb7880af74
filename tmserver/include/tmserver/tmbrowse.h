// What the browse walk, the language list and the stored filters hand out,
// and the move flags (TMMoveFlags) of the walks.
#pragma once

#include "afx/cstring.h"
#include "win/types.h"

enum TMMoveFlags : long {
    TMMOVE_NEW_WALK = 0x1, // stored filters: start a new walk at the first
    TMMOVE_REQUERY = 0x2,  // run the walk's query again first
    TMMOVE_FIRST = 0x1000,
    TMMOVE_NEXT = 0x2000,
    TMMOVE_PREVIOUS = 0x4000,
    TMMOVE_LAST = 0x8000,
};

// One unit of the browse selection; texts as stored, in their code pages.
struct TMSelectedRow {
    LONG nTID = 0;
    LONG nSCodePage = 0;
    CString strSource;
    LONG nTCodePage = 0;
    CString strTranslation;
    LONG nNoUsed = 0;
    double dCreated = 0.0;
    CString strCreatedUserID;
    double dLastUsed = 0.0;
    double dLastModified = 0.0;
    CString strModifiedUserID;
    CString strSourceName; // empty when the unit's source file has no name row
};

struct TMLanguageRow {
    CString strLang;
    CString strDescription;
    LONG bIndexed = 0;
};

// A stored filter. Source and Target are UTF-8; the other texts ANSI.
struct TMFilter {
    CString strName;
    BOOL bHasSource = FALSE; // FALSE: no text given (an update keeps the stored one)
    CString strSource;
    CString strSourceLang;
    BOOL bHasTarget = FALSE;
    CString strTarget;
    CString strTargetLang;
    CString strConditions;
};
