/*
 * Finds a language code's locale by an exact, case-sensitive table search, giving 0 for an unknown
 * code, and fetches its description.
 */
#include "engine/tmlanguages.h"

#include <cstring>

#include "textcore/languages.h"

LCID TMGetLCID(LPCSTR lpszCode)
{
    if (lpszCode == NULL || *lpszCode == '\0')
        return 0;
    for (const LcidTableEntry* row = LcidTable; row->lpszCode != NULL; ++row) {
        if (std::strcmp(row->lpszCode, lpszCode) == 0)
            return row->lcid;
    }
    return 0;
}

CString TMGetLangDescription(LPCSTR lpszCode)
{
    return GetLangDescription(lpszCode != NULL ? lpszCode : "");
}
