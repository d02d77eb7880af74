// The termbase's languages: display and short names, language codes and
// LCIDs, and the code page and GDI character set of a language, over the
// code-page catalogue of the text core (g_CodePageTable).
#pragma once

#include "afx/cstring.h"
#include "textcore/cpcatalogue.h"

struct TermBaseLanguage {
    const char* lpszName;  // display name, code page 1252
    const char* lpszCode;  // "EN-US"
    long lcid;
    const char* lpszShortName;
};

// 149 rows in display order, closed by a row whose code is NULL. LCIDs are
// not unique: a look-up by LCID finds the earlier row.
extern const TermBaseLanguage TermBaseLanguages[];

// The record for a language code within the families of kind (CPMASK_*):
// the first record in code-page order naming the code or its first two
// letters, else the kind's fallback (the last record of the kind without
// codes), else NULL.
const CodePageEntry* FindCodePageRecordForISOCode(const CString& code, BYTE kind);
const CodePageEntry* FindCodePageRecordForLCID(long lcid, BYTE kind);
// 0 when there is no record.
UINT GetCodePageForLCID(long lcid, BYTE kind);
// 1 (the default character set) when there is no record.
BYTE GetCharsetForLCID(long lcid, BYTE kind);

// exact: the code equals the upper-cased argument; else begins with it. -1
// when no row fits.
long GetLCID(CString code, BOOL exact);
long GetLCIDFromLanguageName(CString name, BOOL exact);
CString GetLanguageName(long lcid);
CString GetShortLanguageName(long lcid);
CString GetISOCodeFromLCID(long lcid);
