// The run-time library's locale-dependent string operations that the string
// classes rely on, without the C library's process locale.
//
// "Current locale" here means a setting of the calling thread: "C" until
// SetRuntimeLocale changes it, and never the locale of setlocale, which this
// layer neither reads nor changes. In the "C" locale only the ASCII letters
// have case, comparisons go by code value and white space is 0x09-0x0D and
// 0x20. With a locale set, wide characters take ICU's simple case mapping
// (Turkish and Azeri with their dotted and dotless i), collation follows the
// locale, and bytes are read through the locale's code page.
//
// The "current multibyte code page" is a second per-thread setting, used to
// step through 8-bit text by characters; it follows the process ANSI code page
// (GetACP) until setmbcp8 sets it.
#pragma once

#include "win/types.h"

#include <cstddef>

// Sets the calling thread's locale, as setlocale(LC_ALL, name) would.
// Accepted: "C" and "POSIX"; "" for the user's locale; names in the run-time
// library's own form "language[_country][.codepage]" with English names
// ("german", "english-american_united-states", "french_canada.1252") or ISO
// codes ("de_DE", "pt-BR"); ".codepage" alone for the user's locale with that
// code page. Returns the name now in force, or NULL (and nothing changes) for
// a name it does not know; NULL as name only asks for the current one.
const char* SetRuntimeLocale(const char* name);
const char* GetRuntimeLocale();
// The code page of the locale's 8-bit text (0 in the "C" locale).
UINT GetRuntimeLocaleCodePage();

// Wide characters and strings.
WCHAR towlower16(WCHAR c);
WCHAR towupper16(WCHAR c);
WCHAR* wcslwr16(WCHAR* text);
WCHAR* wcsupr16(WCHAR* text);
// Case-insensitive: both sides lower-cased unit by unit, then compared by value.
int wcsicmp16(const WCHAR* a, const WCHAR* b);
int wcsnicmp16(const WCHAR* a, const WCHAR* b, size_t count);
int wcscoll16(const WCHAR* a, const WCHAR* b);
int wcsicoll16(const WCHAR* a, const WCHAR* b);

// The multibyte white-space test of trimming for a UTF-16 unit: values below
// 0x100 by the locale's single-byte classes, larger values only when the
// current multibyte code page is double-byte and the value, read as a
// double-byte code, is a space there.
int ismbcspace16(unsigned int c);

// Bytes and 8-bit strings in the locale's code page.
int tolower8(int c);
int toupper8(int c);
char* strlwr8(char* text);
char* strupr8(char* text);
int stricmp8(const char* a, const char* b);
int strnicmp8(const char* a, const char* b, size_t count);
int strcoll8(const char* a, const char* b);
int stricoll8(const char* a, const char* b);

// The current multibyte code page.
#define MB_CP_SBCS 0
#define MB_CP_OEM (-2)
#define MB_CP_ANSI (-3)
#define MB_CP_LOCALE (-4)
// 0 on success, -1 for a code page the system does not convert. MB_CP_SBCS
// makes every byte a character of its own.
int setmbcp8(int codePage);
int getmbcp8();
// A byte that starts a character of more than one byte (a DBCS lead byte, a
// UTF-8 lead byte).
int ismbblead8(unsigned int c);
// Steps over the character at current; a lead byte before the terminator
// is a character of its own, so the terminator is never skipped with it.
const char* mbsinc8(const char* current);
// The start of the character before current, or NULL at start.
const char* mbsdec8(const char* start, const char* current);
size_t mbclen8(const char* current);
