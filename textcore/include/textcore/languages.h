// Language codes ("EN-US", "DE", "ZH-TW"): display names, run-time locale
// names and locale identifiers, and the locale-dependent text calls.
#pragma once

#include "afx/cstring.h"
#include "win/oleauto.h"
#include "win/types.h"

class CUString;

struct LanguageTableEntry {
    const char* lpszDescription; // in code page 1252
    const char* lpszCode;
};

struct LcidTableEntry {
    const char* lpszCode;
    DWORD lcid;
};

struct LocaleNameTableEntry {
    const char* lpszCode;
    const char* lpszLanguage; // the run-time library's language name
    const char* lpszCountry;  // empty when the language alone names the locale
};

// Each table ends with a row whose code is NULL.
extern const LanguageTableEntry LanguageTable[];
extern const LcidTableEntry LcidTable[];
extern const LocaleNameTableEntry LocaleNameTable[];

// The display name of a code (exact match), or the code itself.
CString GetLangDescription(const CString& code);

// A locale name for the run-time library: "english-american_united-states",
// "german", or ".1252" (the default locale in that code page).
CString GetLocaleString(CString code, long codePage);

// The LCID of a code (case ignored), 0 when unknown.
DWORD GetLCID(CString code);

// Case mapping of the text in the language's locale (GetLocaleString); a
// locale the run time refuses leaves the text unchanged. The thread's
// run-time locale is the caller's again afterwards.
void ConvertToLowercase(CUString& text, CString language, long codePage);
void ConvertToUppercase(CUString& text, CString language, long codePage);

// out = text in the code page (0 means 1252); out keeps its value when the
// text cannot be converted.
void ConvertWideCharToMultiByte(const WCHAR* text, CString& out, long codePage);

// The text converted from the code page (0 = the ANSI code page) as a new
// BSTR that the caller frees; NULL when nothing converts.
BSTR ConvertMultibyteToWideChar(CString& text, long codePage);
