/*
 * Turns a window placement into one line of comma-separated numbers and back. Both directions use
 * the same field order: three unsigned values, then two points and a rectangle as eight signed
 * ones, so a change to one format string needs the same change in the other.
 */
#include "placement.h"

#include <cstdio>

CString FormatWindowPlacement(const WINDOWPLACEMENT& wp)
{
    CString text;
    text.Format("%u,%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", wp.length, wp.flags, wp.showCmd, (int)wp.ptMinPosition.x,
                (int)wp.ptMinPosition.y, (int)wp.ptMaxPosition.x, (int)wp.ptMaxPosition.y,
                (int)wp.rcNormalPosition.left, (int)wp.rcNormalPosition.top, (int)wp.rcNormalPosition.right,
                (int)wp.rcNormalPosition.bottom);
    return text;
}

BOOL ParseWindowPlacement(const char* pszText, WINDOWPLACEMENT& wp)
{
    if (pszText == NULL)
        return FALSE;
    unsigned length = 0, flags = 0, show = 0;
    int v[8] = {};
    int consumed = 0;
    // %n stores how many characters were read and is not counted in the result, so a full match
    // gives 11.
    const int n = std::sscanf(pszText, "%u,%u,%u,%d,%d,%d,%d,%d,%d,%d,%d%n", &length, &flags, &show, &v[0], &v[1],
                              &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &consumed);
    if (n != 11)
        return FALSE;
    // A twelfth number would have been the start of more text.
    for (const char* p = pszText + consumed; *p != '\0'; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return FALSE;
    // wp is written only from here on, so a refused text leaves the caller's placement as it was.
    wp.length = length;
    wp.flags = flags;
    wp.showCmd = show == SW_SHOWMINIMIZED ? SW_SHOWNORMAL : show;
    wp.ptMinPosition = POINT{v[0], v[1]};
    wp.ptMaxPosition = POINT{v[2], v[3]};
    wp.rcNormalPosition = RECT{v[4], v[5], v[6], v[7]};
    return TRUE;
}
