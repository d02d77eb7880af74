// Look-ups in the catalogue: linear walks in ascending code-page order.
#include "textcore/cpcatalogue.h"

#include <cstring>

namespace {

// Answers which code page serves a language and how page numbers, descriptions and charset names
// map to each other. The look-ups call InitCodePageTable before they touch g_CodePageTable,
// directly or through FindEntry, and walk it up to the row whose description is NULL. A miss gives
// 0 or an empty string.
const CodePageEntry* FindEntry(long codePage)
{
    InitCodePageTable();
    for (const CodePageEntry* entry = g_CodePageTable; entry != NULL && entry->lpszDescription != NULL; ++entry) {
        if (entry->uiCodePage == (UINT)codePage)
            return entry;
    }
    return NULL;
}

BOOL IsEmptyName(const char* name) { return name == NULL || name[0] == '\0'; }

// Whether one of the blank-separated codes of the list is code or prefix.
BOOL ListHasLanguage(const char* list, const CString& code, const CString& prefix)
{
    // Whole words are compared: for language "en-us" with prefix "en", a listed "en" matches, but
    // a listed "en-gb" does not.
    const char* token = list;
    while (*token != '\0') {
        const char* end = strchr(token, ' ');
        size_t length = end != NULL ? (size_t)(end - token) : strlen(token);
        CString word(token, (int)length);
        if (word == code || word == prefix)
            return TRUE;
        token += length;
        while (*token == ' ')
            ++token;
    }
    return FALSE;
}

} // namespace

// The low byte of dwMask selects the rows. A row that lists the language ends the walk, while a
// fallback is only remembered, so it counts only when no selected row names the language. With
// neither, the result is 0 and description stays empty.
int FindLangCP(CString language, BYTE mask, CString& description)
{
    InitCodePageTable();
    const CString prefix = language.Left(2);
    int codePage = 0;
    description.Empty();
    for (const CodePageEntry* entry = g_CodePageTable; entry != NULL && entry->lpszDescription != NULL; ++entry) {
        if ((LOBYTE(entry->dwMask) & mask) == 0)
            continue;
        // A family's entry without languages is its fallback; a later one
        // replaces an earlier one.
        BOOL fallback = entry->lpszLanguages[0] == '\0';
        if (fallback || ListHasLanguage(entry->lpszLanguages, language, prefix)) {
            codePage = entry->uiCodePage;
            description = entry->lpszDescription;
            if (!fallback)
                break;
        }
    }
    return codePage;
}

CString GetCPDescription(long codePage)
{
    const CodePageEntry* entry = FindEntry(codePage);
    return entry != NULL ? CString(entry->lpszDescription) : CString();
}

CString GetCPEncoding(long codePage)
{
    const CodePageEntry* entry = FindEntry(codePage);
    // Slot 1 holds the name given out; a row without it gets the same answer as an unknown page.
    if (entry == NULL || entry->lpszCharset[1] == NULL)
        return CString();
    return CString(entry->lpszCharset[1]);
}

UINT GetCodePage(CString name)
{
    if (name.IsEmpty())
        return 0;
    InitCodePageTable();
    for (const CodePageEntry* entry = g_CodePageTable; entry != NULL && entry->lpszDescription != NULL; ++entry) {
        // The first NULL or empty slot ends a row's names, so the slots must be filled without
        // gaps.
        for (int i = 0; i < CP_MAX_CHARSETS && !IsEmptyName(entry->lpszCharset[i]); ++i) {
            if (name.CompareNoCase(entry->lpszCharset[i]) == 0)
                return entry->uiCodePage;
        }
    }
    return 0;
}
