// CMiniDockFrameWnd: a floating bar's frame with its own caption.
#include "mini_dock_frame.h"

#include "afxui/afxmsg.h"
#include "afxui/dockcontext.h"
#include "afxui/docview.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kBorder = 2;
// Wide enough to take hold of.
constexpr int kSizingBorder = 4;
constexpr int kCaptionHeight = 18;
constexpr int kCloseBoxMargin = 2;

// Mouse messages give client points, which shift whenever the frame moves or grows under the
// mouse. Sizing and dragging compare points over time, so they work in screen coordinates.
CPoint ScreenPoint(CWnd* pWnd, CPoint point)
{
    pWnd->ClientToScreen(&point);
    return point;
}

} // namespace

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd(CFrameWnd* pDockSite, CControlBar* pBar)
    : m_pDockSite(pDockSite), m_pBar(pBar), m_bClosePressed(FALSE)
{}

BOOL CMiniDockFrameWnd::Create(CPoint ptScreen)
{
    CString title;
    m_pBar->GetWindowText(title);
    // No caption of the manager's: the frame draws its own.
    const CSize size = WindowSizeAround(CSize(1, 1));
    // The 1 by 1 bar is only a start, 9 by 27 pixels for a sizable frame; RecalcLayout gives the
    // real size. Without WS_VISIBLE the window stays hidden, and as a popup it is owned by the
    // dock site.
    return CreateEx(WS_EX_TOOLWINDOW, "AfxFrameOrView", title, WS_POPUP | WS_CLIPCHILDREN, ptScreen.x, ptScreen.y,
        size.cx, size.cy, m_pDockSite->GetSafeHwnd(), NULL);
}

BOOL CMiniDockFrameWnd::IsSizable() const
{
    return (m_pBar->GetBarStyle() & CBRS_SIZE_DYNAMIC) != 0;
}

int CMiniDockFrameWnd::Border() const
{
    return IsSizable() ? kSizingBorder : kBorder;
}

CSize CMiniDockFrameWnd::WindowSizeAround(CSize sizeBar) const
{
    // The popup has no border of the system's, so window and client size are the same. A sizable
    // frame around a bar of 100 by 30 is 108 by 56, a fixed one 104 by 52. OnSize does the reverse
    // and must change along with this.
    return CSize(sizeBar.cx + 2 * Border(), sizeBar.cy + 2 * Border() + kCaptionHeight);
}

void CMiniDockFrameWnd::PostNcDestroy()
{
    // The frame must come from new: it frees itself once its window is destroyed, and pointers to
    // it are dead from then on.
    delete this;
}

CRect CMiniDockFrameWnd::GetCaptionRect() const
{
    CRect client;
    GetClientRect(&client);
    const int border = Border();
    return CRect(border, border, client.right - border, border + kCaptionHeight);
}

CRect CMiniDockFrameWnd::GetCloseBoxRect() const
{
    // The box is square, its side taken from the caption's height: 18 less twice 2 is 14. In a
    // sizable client 108 wide the caption ends at 104, so the box runs from 88 to 102 across and
    // from 6 to 20 down.
    const CRect caption = GetCaptionRect();
    const int side = caption.Height() - 2 * kCloseBoxMargin;
    return CRect(caption.right - kCloseBoxMargin - side, caption.top + kCloseBoxMargin, caption.right - kCloseBoxMargin,
        caption.bottom - kCloseBoxMargin);
}

void CMiniDockFrameWnd::RecalcLayout()
{
    if (m_hWnd == NULL || m_pBar->m_hWnd == NULL)
        return;
    // LM_MRUWIDTH asks for the width the bar last floated with, not for one the mouse gives, and
    // LM_COMMIT has the bar keep the result.
    const CSize size = WindowSizeAround(m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH | LM_COMMIT));
    SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos sends no WM_SIZE when the size stays the same, so the bar is placed here in any
    // case.
    PlaceBar();
}

void CMiniDockFrameWnd::PlaceBar()
{
    CRect client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
}

void CMiniDockFrameWnd::Stretch(CPoint ptScreen, DWORD dwCommit)
{
    // The bar is asked for the lengths the mouse gives; the frame takes
    // whatever size the bar answers last. A corner asks for both, the one
    // the mouse went further along last: a bar whose width and height go
    // together (a toolbar wrapping its buttons) follows that one.
    const CSize moved = ptScreen - m_sizing.StartPoint();
    // A move of 10 across and 25 up asks the height last; equal distances do too. A plain edge has
    // just one length to ask for, so the order matters only at corners.
    const BOOL widthLast =
        m_sizing.SizesWidth() && (!m_sizing.SizesHeight() || std::abs(moved.cx) > std::abs(moved.cy));
    StretchTo(m_sizing.Requested(ptScreen).Size(), widthLast, dwCommit);
}

void CMiniDockFrameWnd::StretchTo(CSize sizeWindow, BOOL bWidthLast, DWORD dwCommit)
{
    // Measured around an empty bar, this is what the frame adds: 8 by 26 when sizable. A window of
    // 108 by 56 thus asks for a bar of 100 by 30. Dragged past the opposite edge the size turns
    // negative, and the bar is asked for 1 instead.
    const CSize chrome = WindowSizeAround(CSize(0, 0));
    const int width = std::max(1, sizeWindow.cx - chrome.cx);
    const int height = std::max(1, sizeWindow.cy - chrome.cy);
    CSize sizeBar(0, 0);
    if (m_sizing.SizesWidth() && !bWidthLast)
        sizeBar = m_pBar->CalcDynamicLayout(width, LM_HORZ | dwCommit);
    if (m_sizing.SizesHeight())
        sizeBar = m_pBar->CalcDynamicLayout(height, LM_HORZ | LM_LENGTHY | dwCommit);
    if (m_sizing.SizesWidth() && bWidthLast)
        sizeBar = m_pBar->CalcDynamicLayout(width, LM_HORZ | dwCommit);
    // Built from the size the bar answered, not the one asked for, so the edge opposite the mouse
    // stays still even when the bar jumps between sizes.
    const CRect placed = m_sizing.Placed(WindowSizeAround(sizeBar));
    SetWindowPos(NULL, placed.left, placed.top, placed.Width(), placed.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceBar();
}

void CMiniDockFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    const int border = Border();
    // A bar that has moved to another parent is left alone: these coordinates mean something only
    // inside this frame.
    if (m_pBar->m_hWnd != NULL && m_pBar->GetParent() == this)
        m_pBar->MoveWindow(border, border + kCaptionHeight, cx - 2 * border, cy - 2 * border - kCaptionHeight);
}

BOOL CMiniDockFrameWnd::OnEraseBkgnd(CDC*)
{
    return TRUE; // OnPaint covers the border and the caption; the bar the rest
}

void CMiniDockFrameWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    dc.Draw3dRect(&client, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));

    const CRect caption = GetCaptionRect();
    dc.FillSolidRect(&caption, ::GetSysColor(COLOR_ACTIVECAPTION));
    CString title;
    GetWindowText(title);
    // DrawText would otherwise use the device context's default font. The old font goes back in
    // once the title is drawn.
    CGdiObject* pOldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_CAPTIONTEXT));
    CRect text = caption;
    text.left += 4;
    text.right = GetCloseBoxRect().left - 2;
    dc.DrawText(title, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (pOldFont != NULL)
        dc.SelectObject(pOldFont);

    // The close box: a small button with a cross.
    CRect box = GetCloseBoxRect();
    dc.FillSolidRect(&box, ::GetSysColor(COLOR_BTNFACE));
    // Light and shadow change places, which makes the box look pushed in.
    if (m_bClosePressed)
        dc.Draw3dRect(&box, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    else
        dc.Draw3dRect(&box, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    CPen pen;
    pen.CreatePen(PS_SOLID, 2, ::GetSysColor(COLOR_BTNTEXT));
    CPen* pOldPen = dc.SelectObject(&pen);
    box.DeflateRect(4, 4);
    dc.MoveTo(box.left, box.top);
    dc.LineTo(box.right, box.bottom);
    dc.MoveTo(box.right, box.top);
    dc.LineTo(box.left, box.bottom);
    // The pen is declared after dc and so is destroyed first; it must be out of the device context
    // by then, as a selected pen can't be deleted.
    dc.SelectObject(pOldPen);
}

LRESULT CMiniDockFrameWnd::OnSetText(WPARAM, LPARAM)
{
    // The default handling stores the new text first, since OnPaint reads the title back with
    // GetWindowText.
    const LRESULT result = Default();
    InvalidateRect(GetCaptionRect());
    return result;
}

void CMiniDockFrameWnd::OnClose()
{
    // Closing hides the bar; the frame shows it again.
    m_pDockSite->ShowControlBar(m_pBar, FALSE, FALSE);
}

BOOL CMiniDockFrameWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (pWnd == this && nHitTest == HTCLIENT && IsSizable()) {
        const DWORD pos = ::GetMessagePos();
        // Each half holds a signed 16-bit coordinate. Without the SHORT casts a point left of the
        // primary screen would go wrong: 0xFFF6 is -10, not 65526.
        CPoint point((SHORT)LOWORD(pos), (SHORT)HIWORD(pos));
        ScreenToClient(&point);
        CRect client;
        GetClientRect(&client);
        const UINT edge = CMiniFrameSizing::EdgeAt(client, point, Border());
        if (edge != HTNOWHERE) {
            ::SetCursor(::LoadCursor(NULL, CMiniFrameSizing::CursorOf(edge)));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CMiniDockFrameWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const UINT edge = IsSizable() ? CMiniFrameSizing::EdgeAt(client, point, Border()) : HTNOWHERE;
    if (edge != HTNOWHERE) {
        CRect rect;
        GetWindowRect(&rect);
        m_sizing.Start(edge, rect, ScreenPoint(this, point));
        SetCapture();
        return;
    }
    // The close box lies inside the caption, so it is tested first; otherwise a press on it would
    // start a drag.
    if (GetCloseBoxRect().PtInRect(point)) {
        m_bClosePressed = TRUE;
        InvalidateRect(GetCloseBoxRect());
        SetCapture();
        return;
    }
    if (GetCaptionRect().PtInRect(point) && m_pBar->m_pDockContext != NULL) {
        m_pBar->m_pDockContext->StartDrag(this, ScreenPoint(this, point));
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CMiniDockFrameWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (GetCaptionRect().PtInRect(point) && !GetCloseBoxRect().PtInRect(point) && m_pBar->m_pDockContext != NULL) {
        // Docking takes this frame away: nothing of it is touched after.
        m_pBar->m_pDockContext->ToggleDocking();
        return;
    }
    // The second press of a quick pair arrives as a double click only. Handled as a plain press,
    // it still works the close box and the border.
    OnLButtonDown(nFlags, point);
}

void CMiniDockFrameWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_sizing.IsSizing()) {
        // No LM_COMMIT while the button is down: the size is only tried out until OnLButtonUp
        // commits it or OnCaptureChanged goes back.
        Stretch(ScreenPoint(this, point), 0);
        return;
    }
    if (m_pBar->m_pDockContext != NULL && m_pBar->m_pDockContext->IsTracking()) {
        m_pBar->m_pDockContext->Track(ScreenPoint(this, point));
        return;
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CMiniDockFrameWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bClosePressed) {
        // Cleared before ReleaseCapture, which calls OnCaptureChanged at once; that would
        // otherwise take the release for a loss of the capture.
        m_bClosePressed = FALSE;
        ::ReleaseCapture();
        InvalidateRect(GetCloseBoxRect());
        // Released elsewhere: the user changed his mind.
        if (GetCloseBoxRect().PtInRect(point))
            SendMessage(WM_CLOSE);
        return;
    }
    if (m_sizing.IsSizing()) {
        Stretch(ScreenPoint(this, point), LM_COMMIT);
        m_sizing.Stop(); // before the capture goes: its loss is no cancel
        ::ReleaseCapture();
        return;
    }
    if (m_pBar->m_pDockContext != NULL && m_pBar->m_pDockContext->IsTracking()) {
        m_pBar->m_pDockContext->EndDrag(ScreenPoint(this, point));
        return;
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CMiniDockFrameWnd::OnCaptureChanged(CWnd* pWnd)
{
    if (pWnd != this) {
        if (m_sizing.IsSizing()) {
            // Taken away mid-way: the size it had when the press came,
            // its width asked last, which a toolbar's rows follow.
            StretchTo(m_sizing.StartRect().Size(), TRUE, LM_COMMIT);
            // Stopped only after StretchTo, which needs the dragged edge to know which lengths to
            // ask for and which edges to keep.
            m_sizing.Stop();
        }
        if (m_bClosePressed) {
            m_bClosePressed = FALSE;
            InvalidateRect(GetCloseBoxRect());
        }
        if (m_pBar->m_pDockContext != NULL && m_pBar->m_pDockContext->IsTracking())
            m_pBar->m_pDockContext->CancelDrag();
    }
    CWnd::OnCaptureChanged(pWnd);
}
