// A modal window over a frame keeps the user from all the frame's windows,
// not only from the frame: the windows it owns are disabled with it.
#include "afxui/docview.h"

#include "afxui/modalfocus.h"
#include "afxui/winwindow.h"

void CFrameWnd::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    // Only a frame of its own: one that is owned goes with its owner's state.
    // A frame disabled for a long job that passes the display's events on
    // keeps the job's own windows (its progress, its Cancel) usable.
    if ((GetStyle() & WS_CHILD) != 0 || ::GetWindow(m_hWnd, GW_OWNER) != NULL)
        return;
    if (!bEnable && CKeysHeldWhileBusy::Running())
        return;
    if (!bEnable && !InModalState())
        BeginModalState();
    else if (bEnable && InModalState())
        EndModalState();
}

void CFrameWnd::BeginModalState()
{
    if (m_cModalStack++ != 0)
        return;
    // The modal window itself is made after its owner is disabled, so it
    // is not among these.
    m_modalDisabled.clear();
    for (HWND hWnd = ::GetWindow(m_hWnd, GW_HWNDFIRST); hWnd != NULL; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        if (hWnd != m_hWnd && ::GetWindow(hWnd, GW_OWNER) == m_hWnd && ::IsWindowEnabled(hWnd)) {
            m_modalDisabled.push_back(hWnd);
            ::EnableWindow(hWnd, FALSE);
        }
    }
}

void CFrameWnd::EndModalState()
{
    if (m_cModalStack == 0 || --m_cModalStack != 0)
        return;
    // Those that went meanwhile are skipped.
    const std::vector<HWND> disabled = std::move(m_modalDisabled);
    m_modalDisabled.clear();
    for (HWND hWnd : disabled) {
        if (::IsWindow(hWnd))
            ::EnableWindow(hWnd, TRUE);
    }
}
