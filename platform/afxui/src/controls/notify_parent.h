// WM_NOTIFY from a common control to its parent.
#pragma once

#include "window_record.h"

#include "afxui/winqueue.h"

namespace afxui {

// Fills the header (the control, its id and the code) and sends the
// notification; the parent's answer, 0 without a parent.
template <class Notification>
LRESULT SendNotify(HWND hWnd, UINT code, Notification& notification)
{
    HWND__* record = Lookup(hWnd);
    NMHDR& hdr = reinterpret_cast<NMHDR&>(notification);
    hdr.hwndFrom = hWnd;
    hdr.idFrom = record != nullptr ? record->id : 0;
    hdr.code = code;
    if (record == nullptr || record->parent == nullptr || record->destroying)
        return 0;
    return SendMessageA(record->parent, WM_NOTIFY, (WPARAM)record->id, reinterpret_cast<LPARAM>(&notification));
}

} // namespace afxui
