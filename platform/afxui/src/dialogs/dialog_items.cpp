// The calls on the controls of a dialog, by id.
#include "window_record.h"

#include "afxui/windialog.h"
#include "afxui/winqueue.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace afxui;

// Reaches the controls of a dialog through their ids. GetDlgItem finds the direct child, the first
// one if ids repeat, and the other calls by id go through it to send a message or to set or read
// text. Numbers travel as decimal text, so SetDlgItemInt and GetDlgItemInt rest on the text calls.
// A missing control gives 0 or FALSE, except in CheckRadioButton, which passes over gaps and
// returns TRUE.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    HWND__* dialog = Lookup(hDlg);
    if (dialog == nullptr)
        return nullptr;
    for (HWND child : dialog->children) {
        // An id kept as 65535 is also found as -1, since its low 16 bits read as a signed number
        // are -1.
        if ((int)child->id == nIDDlgItem || (nIDDlgItem == -1 && (int)(SHORT)child->id == -1))
            return child;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    HWND__* record = Lookup(hWnd);
    // The id counts only for child windows; others give 0.
    return record != nullptr && (record->style & WS_CHILD) ? (int)record->id : 0;
}

LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    HWND hCtl = GetDlgItem(hDlg, nIDDlgItem);
    return hCtl != nullptr ? SendMessageA(hCtl, Msg, wParam, lParam) : 0;
}

BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString)
{
    HWND hCtl = GetDlgItem(hDlg, nIDDlgItem);
    return hCtl != nullptr && SetWindowTextA(hCtl, lpString);
}

UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax)
{
    // The buffer is emptied first, so the caller has a valid string even if the control is
    // missing.
    if (lpString != nullptr && cchMax > 0)
        lpString[0] = '\0';
    HWND hCtl = GetDlgItem(hDlg, nIDDlgItem);
    return hCtl != nullptr ? (UINT)GetWindowTextA(hCtl, lpString, cchMax) : 0;
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned)
{
    // The same bits 0xFFFFFFFF become "-1" when signed and "4294967295" when not.
    const std::string text = bSigned ? std::to_string((int)uValue) : std::to_string(uValue);
    return SetDlgItemTextA(hDlg, nIDDlgItem, text.c_str());
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    if (lpTranslated != nullptr)
        *lpTranslated = FALSE;
    char text[64] = "";
    if (GetDlgItemTextA(hDlg, nIDDlgItem, text, sizeof text) == 0 && GetDlgItem(hDlg, nIDDlgItem) == nullptr)
        return 0;
    // Blanks around the number are allowed; anything else fails.
    const char* start = text;
    while (*start == ' ')
        start++;
    char* end = nullptr;
    // strtoll sets errno on overflow but doesn't clear it, so an old value would look like a
    // failure.
    errno = 0;
    const long long value = std::strtoll(start, &end, 10);
    while (end != nullptr && *end == ' ')
        end++;
    // "12 " passes, while "12a" and an empty text fail. The result is 0 either way, so only
    // lpTranslated tells a failure from a real zero.
    if (end == start || end == nullptr || *end != '\0' || errno == ERANGE)
        return 0;
    // The value is held in 64 bits so that the range can be tested before the cast: 4294967295
    // passes unsigned but not signed, and -1 the other way round.
    if (bSigned ? (value < INT32_MIN || value > INT32_MAX) : (value < 0 || value > (long long)UINT32_MAX))
        return 0;
    if (lpTranslated != nullptr)
        *lpTranslated = TRUE;
    return (UINT)value;
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    HWND hCtl = GetDlgItem(hDlg, nIDButton);
    if (hCtl == nullptr)
        return FALSE;
    SendMessageA(hCtl, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    return (UINT)SendDlgItemMessageA(hDlg, nIDButton, BM_GETCHECK, 0, 0);
}

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; id++)
        SendDlgItemMessageA(hDlg, id, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}
