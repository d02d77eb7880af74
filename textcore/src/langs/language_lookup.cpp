// Look-ups in the language tables.
#include "textcore/languages.h"

#include <cstring>

CString GetLangDescription(const CString& code)
{
    for (const LanguageTableEntry* row = LanguageTable; row->lpszCode != NULL; ++row) {
        if (strcmp(row->lpszCode, code) == 0) {
            if (row->lpszDescription[0] == '\0')
                break;
            return CString(row->lpszDescription);
        }
    }
    return code;
}

CString GetLocaleString(CString code, long codePage)
{
    const LocaleNameTableEntry* found = NULL;
    for (const LocaleNameTableEntry* row = LocaleNameTable; row->lpszCode != NULL; ++row) {
        if (strcmp(row->lpszCode, code) == 0) {
            found = row;
            break;
        }
        // A row without a country covers the whole language; a later one
        // replaces an earlier one, and an exact match still wins.
        if (strncmp(row->lpszCode, code, 2) == 0 && row->lpszCountry[0] == '\0')
            found = row;
    }

    CString name;
    if (found == NULL)
        name.Format(".%d", (int)codePage);
    else if (found->lpszCountry[0] == '\0')
        name = found->lpszLanguage;
    else
        name.Format("%s_%s", found->lpszLanguage, found->lpszCountry);
    return name;
}

DWORD GetLCID(CString code)
{
    for (const LcidTableEntry* row = LcidTable; row->lpszCode != NULL; ++row) {
        if (code.CompareNoCase(row->lpszCode) == 0)
            return row->lcid;
    }
    return 0;
}
