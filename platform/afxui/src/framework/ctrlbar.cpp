// CControlBar: what toolbars, status bars and dialog bars share: joining
// their frame, background and borders, and passing their controls'
// commands on to the frame.
#include "afxui/afxmsg.h"
#include "afxui/ctrlbar.h"
#include "afxui/dockcontext.h"
#include "afxui/docview.h"

// Gives a toolbar-like child window its link to a frame, its layout size, its background and its
// mouse dragging. CreateBar makes the window and then enters it in the frame's m_listControlBars;
// OnDestroy takes it out again, so the list holds a bar only while its window lives. Commands and
// notifications from child controls are sent on to the owner, which is the frame once the bar has
// joined one. Mouse messages go to m_pDockContext, which exists only after EnableDocking has been
// called with at least one side. m_dwStyle, kept apart from the window's own style, decides
// borders, gripper and orientation.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_dwDockStyle(0), m_pDockSite(NULL), m_bAutoDelete(FALSE), m_pDockContext(NULL), m_dwStyle(0), m_cxLeftBorder(6),
      m_cyTopBorder(2), m_cxRightBorder(6), m_cyBottomBorder(2)
{
}

CControlBar::~CControlBar()
{
    if (m_hWnd != NULL)
        DestroyWindow();
    // Deleted after the window is gone, because the mouse and capture handlers read this pointer
    // for as long as messages can arrive.
    delete m_pDockContext;
}

// Returns FALSE before the bar has joined any frame if the window can't be made. The window starts
// empty at 0,0; its real size comes from a later layout.
BOOL CControlBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID, LPCSTR lpszWindowName)
{
    // The bar styles live in the object; the window gets the window styles.
    m_dwStyle = dwStyle & 0x00FFFFFFL & ~WS_VISIBLE;
    // WS_CHILD already lies above the 24 bits kept by the mask, so WS_BORDER (0x00800000) is the
    // bit this line really clears. A dwStyle of 0x50802000 ends as 0x00002000.
    m_dwStyle &= ~(WS_CHILD | WS_BORDER);
    const DWORD windowStyle = (dwStyle & (WS_VISIBLE | WS_CHILD)) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!CWnd::Create(NULL, lpszWindowName, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // Joining has to follow Create, since it makes the frame lay out its bars and this one needs a
    // window by then.
    JoinDockSite(pParentWnd);
    return TRUE;
}

// Call it once per window: it adds the bar without looking for an earlier entry, and OnDestroy
// removes a single one. Under a parent that isn't a CFrameWnd the cast gives NULL, and the bar
// stays out of any list with its owner unchanged.
void CControlBar::JoinDockSite(CWnd* pParentWnd)
{
    m_pDockSite = dynamic_cast<CFrameWnd*>(pParentWnd);
    if (m_pDockSite != NULL) {
        m_pDockSite->m_listControlBars.AddTail(this);
        SetOwner(m_pDockSite);
        m_pDockSite->RecalcLayout();
    }
}

// Leaves the frame's list before the window goes, so that a later layout doesn't meet a dead bar.
// The frame isn't asked to lay out again here.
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
    // With m_bAutoDelete set the bar must have come from new, and nothing may touch the object
    // after this call.
    if (m_bAutoDelete)
        delete this;
}

// The size is the window's present one, with one side replaced when stretching. In a 640 by 400
// client area a 200 by 26 bar becomes 640 by 26 horizontally, or 200 by 400 vertically. Without a
// frame bStretch has no effect.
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

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode)
{
    // The requested length is ignored; only the stretch and direction bits of dwMode count.
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

// The new style is stored before OnBarStyleChange runs, so an override already sees it in
// m_dwStyle. Setting the same style again calls nothing.
void CControlBar::SetBarStyle(DWORD dwStyle)
{
    const DWORD old = m_dwStyle;
    m_dwStyle = dwStyle;
    if (old != dwStyle)
        OnBarStyleChange(old, dwStyle);
}

void CControlBar::OnBarStyleChange(DWORD, DWORD) {}

BOOL CControlBar::IsHorizontal() const
{
    // A floating bar counts as horizontal whatever side its style still names, and so does a bar
    // with no side bits at all.
    return IsFloating() || (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0;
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
    // One context serves the bar until its destructor, however often this is called.
    if (m_dwDockStyle != 0 && m_pDockContext == NULL)
        m_pDockContext = new CDockContext(this);
}

BOOL CControlBar::IsVisible() const
{
    // Looks at the bar's own style bit, so a shown bar in a hidden frame still counts as visible.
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
    // The test against this keeps a bar that owns itself from sending the message to itself
    // without end. TRUE is returned whether or not the owner had a handler.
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

BOOL CControlBar::OnEraseBkgnd(CDC* pDC)
{
    // Toolbars and status bars paint all of themselves; a dialog bar's
    // controls sit on the face and gripper drawn here.
    if (IsKindOf(RUNTIME_CLASS(CDialogBar)))
        DrawBackground(pDC);
    // TRUE for the other bars too, which keeps Windows from erasing behind bars that paint
    // themselves.
    return TRUE;
}

// Fills the face first, then lays the border lines and gripper over it, and returns the area left
// for content. Only the gripper shrinks that area; the one-pixel border lines don't.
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
    // A floating bar's frame has a caption instead of the gripper.
    if (m_dwStyle & CBRS_GRIPPER && !IsFloating()) {
        // The gripper runs across the bar's short side. In a client area 26 high it is 3 wide and
        // 20 high at (2, 3), and content starts at x = 6.
        if (IsHorizontal()) {
            pDC->Draw3dRect(rect.left + 2, rect.top + 3, 3, rect.Height() - 6, light, shadow);
            inner.left += 6;
        } else {
            pDC->Draw3dRect(rect.left + 3, rect.top + 2, rect.Width() - 6, 3, light, shadow);
            inner.top += 6;
        }
    }
    return inner;
}

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // What no control of the bar takes (its gripper, its background)
    // drags a docked bar.
    if (m_pDockContext != NULL && !IsFloating() && m_pDockSite != NULL) {
        // The context is given screen coordinates, which stay meaningful when the bar itself moves
        // during the drag.
        CPoint screen = point;
        ClientToScreen(&screen);
        m_pDockContext->StartDrag(this, screen);
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_pDockContext != NULL && !IsFloating() && m_pDockSite != NULL) {
        m_pDockContext->ToggleDocking();
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // A move belongs to the drag only while this bar holds the mouse capture; otherwise it gets
    // the default handling.
    if (m_pDockContext != NULL && m_pDockContext->IsTracking() && GetCapture() == this) {
        CPoint screen = point;
        ClientToScreen(&screen);
        m_pDockContext->Track(screen);
        return;
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_pDockContext != NULL && m_pDockContext->IsTracking() && GetCapture() == this) {
        CPoint screen = point;
        ClientToScreen(&screen);
        m_pDockContext->EndDrag(screen);
        return;
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CControlBar::OnCaptureChanged(CWnd* pWnd)
{
    // Losing the capture to another window in mid-drag cancels the drag. Capture passing to this
    // same bar doesn't, and changes outside a drag are left alone.
    if (pWnd != this && m_pDockContext != NULL && m_pDockContext->IsTracking())
        m_pDockContext->CancelDrag();
    CWnd::OnCaptureChanged(pWnd);
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Hidden bars keep their states until they show again.
    if (!IsVisible())
        return 0;
    // A bar that never joined a frame falls back on the frame found among its parents; with
    // neither, nothing is updated. wParam goes through as the flag for disabling items that have
    // no handler.
    CFrameWnd* pTarget = m_pDockSite != NULL ? m_pDockSite : GetParentFrame();
    if (pTarget != NULL)
        OnUpdateCmdUI(pTarget, (BOOL)wParam);
    return 0;
}
