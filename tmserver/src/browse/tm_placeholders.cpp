/*
 * Copies a statement character by character, putting in the text of the first listed place that
 * matches at the current position; characters that start no place pass through unchanged.
 */
#include "tm_placeholders.h"

#include <cstring>

CString TMFillPlaceholders(const CString& statement, std::initializer_list<TMPlaceholder> places)
{
    CString filled;
    LPCSTR p = statement;
    while (*p != '\0') {
        const TMPlaceholder* pFound = NULL;
        for (const TMPlaceholder& place : places) {
            if (std::strncmp(p, place.pszPlace, std::strlen(place.pszPlace)) == 0) {
                pFound = &place;
                break;
            }
        }
        if (pFound == NULL) {
            filled += *p++;
            continue;
        }
        filled += pFound->strText;
        // Skips the place's own length, not that of its text.
        p += std::strlen(pFound->pszPlace);
    }
    return filled;
}
