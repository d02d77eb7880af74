// The arguments of one Update, as the engine works with them.
#pragma once

#include "afx/cstring.h"
#include "object/tmdaoengine.h"

// TMUpdateFlags, the nFlags of Update.
enum TMUpdateFlags : long {
    TMUPD_ALWAYS_NEW = 0x2,       // no lookup of the source text: always a new unit
    TMUPD_KEEP_TRANSLATION = 0x4, // an existing translation stays as it is
    TMUPD_ANALYSIS = 0x10,        // analysis: plain TextString, tagged FormatString, TMAnalysis rows
    TMUPD_REPLACE = 0x20,         // replace only the translation of the unit nTID
    TMUPD_DEFER_INDEX = 0x40,     // postings only into the word trees, written by CreateIndex
};

struct CTMDaoEngine::UpdateRequest {
    const WCHAR* pszSrc;
    CString strSrcLang;
    const WCHAR* pszTrn;
    CString strTrnLang;
    CString strSource;
    CString strProject;
    long nFlags;
    LONG nTID;
};
