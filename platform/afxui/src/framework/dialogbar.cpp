// CDialogBar: a control bar made from a child dialog template.
#include "afx/resdata.h"
#include "afx/resources.h"
#include "afxui/ctrlbar.h"
#include "afxui/docview.h"
#include "afxui/windialog.h"

// Makes a control bar from a dialog template and reports the size the template gave it as its
// fixed layout. Create must succeed first, since it measures that size and joins the dock site.
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace {

INT_PTR DialogBarProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : 0;
}

} // namespace

CDialogBar::CDialogBar() : m_sizeDefault(0, 0)
{
    SetBorders(0, 0, 0, 0);
}

CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    return Create(pParentWnd, MAKEINTRESOURCEA(nIDTemplate), nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID)
{
    // Visibility is kept out of the stored style and applied below, once the bar has its ID and
    // has been measured.
    m_dwStyle = nStyle & ~(WS_VISIBLE | WS_CHILD);
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogParamA(AfxFindResourceHandle(lpszTemplateName, RT_DIALOG), lpszTemplateName,
                                     AfxGetSafeHwnd(pParentWnd), &DialogBarProc, 0);
    AfxUnhookWindowCreate();
    if (hWnd == NULL || m_hWnd != hWnd)
        return FALSE;
    SetDlgCtrlID((int)nID);
    CRect rect;
    GetWindowRect(&rect);
    m_sizeDefault = rect.Size();
    if (nStyle & WS_VISIBLE)
        ShowWindow(SW_SHOWNA);
    JoinDockSite(pParentWnd);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = m_sizeDefault;
    // Only a docked bar stretches, and only along its length: a 200 by 40 bar in a client area 800
    // wide becomes 800 by 40 when horizontal.
    if (bStretch && m_pDockSite != NULL && !IsFloating()) {
        CRect client;
        m_pDockSite->GetClientRect(&client);
        if (bHorz)
            size.cx = client.Width();
        else
            size.cy = client.Height();
    }
    return size;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
