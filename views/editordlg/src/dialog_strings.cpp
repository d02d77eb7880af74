/*
 * Supplies dialog texts as CString, either from the string resources or from Windows-1252 text,
 * which goes through UTF-16 to reach the process's code page.
 */
#include "views/dialog_strings.h"

#include "afx/resources.h"
#include "win/codepage.h"

#include <algorithm>
#include <string>

CString LoadDialogString(UINT nID)
{
    CString text;
    HINSTANCE hModule = AfxFindStringResourceHandle(nID);
    if (hModule == NULL)
        return text;
    // GetBuffer(2048) has room for the terminator too, hence 2049. A missing string gives an empty
    // result.
    const int length = ::LoadStringA(hModule, nID, text.GetBuffer(2048), 2049);
    text.ReleaseBuffer(length > 0 ? length : 0);
    return text;
}

CString FromWestern(const char* lpszText)
{
    const int wide = MultiByteToWideChar(1252, 0, lpszText, -1, NULL, 0);
    // The length of -1 makes both counts include the terminator; max keeps one zero unit even when
    // the count is 0.
    std::u16string text((size_t)std::max(wide, 1), u'\0');
    MultiByteToWideChar(1252, 0, lpszText, -1, reinterpret_cast<LPWSTR>(text.data()), wide);
    const int bytes = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(text.data()), -1, NULL, 0, NULL, NULL);
    CString result;
    WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(text.data()), -1, result.GetBuffer(bytes), bytes, NULL,
                        NULL);
    result.ReleaseBuffer();
    return result;
}
