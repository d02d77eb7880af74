// CControlBar: what toolbars, status bars and dialog bars share: joining
// their frame, background and borders, and passing their controls'
// commands on to the frame.
#include "afxui/afxmsg.h"
#include "afxui/ctrlbar.h"
#include "afxui/docview.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_dwDockStyle(0), m_pDockSite(NULL), m_bAutoDelete(FALSE), m_dwStyle(0), m_cxLeftBorder(6),
      m_cyTopBorder(2), m_cxRightBorder(6), m_cyBottomBorder(2)
{
}

CControlBar::~CControlBar()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CControlBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID, LPCSTR lpszWindowName)
{
    // The bar styles live in the object; the window gets the window styles.
    m_dwStyle = dwStyle & 0x00FFFFFFL & ~WS_VISIBLE;
    m_dwStyle &= ~(WS_CHILD | WS_BORDER);
    const DWORD windowStyle = (dwStyle & (WS_VISIBLE | WS_CHILD)) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!CWnd::Create(NULL, lpszWindowName, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    JoinDockSite(pParentWnd);
    return TRUE;
}

void CControlBar::JoinDockSite(CWnd* pParentWnd)
{
    m_pDockSite = dynamic_cast<CFrameWnd*>(pParentWnd);
    if (m_pDockSite != NULL) {
        m_pDockSite->m_listControlBars.AddTail(this);
        SetOwner(m_pDockSite);
        m_pDockSite->RecalcLayout();
    }
}

void CControlBar::OnDestroy()
{
    if (m_pDockSite != NULL) {
        if (POSITION pos = m_pDockSite->m_listControlBars.Find(this))
            m_pDockSite->m_listControlBars.RemoveAt(pos);
        m_pDockSite = NULL;
    }
    CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CRect rect;
    GetWindowRect(&rect);
    CSize size = rect.Size();
    if (bStretch && m_pDockSite != NULL) {
        CRect client;
        m_pDockSite->GetClientRect(&client);
        if (bHorz)
            size.cx = client.Width();
        else
            size.cy = client.Height();
    }
    return size;
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

BOOL CControlBar::IsVisible() const
{
    return (GetStyle() & WS_VISIBLE) != 0;
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    return m_pDockSite;
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Commands of the bar's buttons and controls are the frame's.
    CWnd* pOwner = GetOwner();
    if (pOwner != NULL && pOwner != this) {
        pOwner->SendMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CWnd* pOwner = GetOwner();
    if (pOwner != NULL && pOwner != this) {
        *pResult = pOwner->SendMessage(WM_NOTIFY, wParam, lParam);
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CControlBar::OnEraseBkgnd(CDC*)
{
    return TRUE; // OnPaint covers all of the bar
}

CRect CControlBar::DrawBackground(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    if (m_dwStyle & CBRS_BORDER_TOP)
        pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, shadow);
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, shadow);
    CRect inner = rect;
    if (m_dwStyle & CBRS_GRIPPER && !IsFloating()) {
        pDC->Draw3dRect(rect.left + 2, rect.top + 3, 3, rect.Height() - 6, light, shadow);
        inner.left += 6;
    }
    return inner;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Hidden bars keep their states until they show again.
    if (!IsVisible())
        return 0;
    CFrameWnd* pTarget = m_pDockSite != NULL ? m_pDockSite : GetParentFrame();
    if (pTarget != NULL)
        OnUpdateCmdUI(pTarget, (BOOL)wParam);
    return 0;
}
