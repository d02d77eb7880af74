// The memory server's texts: its messages and every SQL statement the engine
// runs, from the string table of this module (resources/K63TM/K63TM.rc).
#include "resources/tmstrings.h"

#include "afx/resources.h"
#include "win/codepage.h"
#include "resources/tmresource.h"

HINSTANCE TMModuleHandle()
{
    return AfxThisModule();
}

CString TMLoadString(UINT nID)
{
    LPWSTR pText = NULL;
    const int length = LoadStringW(TMModuleHandle(), nID, reinterpret_cast<LPWSTR>(&pText), 0);
    if (length <= 0 || pText == NULL)
        return CString();
    // The table holds UTF-16; the engine works in the ANSI code page.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, pText, length, NULL, 0, NULL, NULL);
    CString text;
    if (bytes > 0) {
        WideCharToMultiByte(CP_ACP, 0, pText, length, text.GetBuffer(bytes), bytes, NULL, NULL);
        text.ReleaseBuffer(bytes);
    }
    return text;
}
