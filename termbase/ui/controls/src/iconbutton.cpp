// The icon button's settings, hover tracking and tool tip.
#include "termbase/ui/iconbutton.h"

#include "afxui/afxgdi.h"
#include "afxui/wincursor.h"
#include "afxui/winicon.h"

IMPLEMENT_DYNAMIC(CIconButton, CButton)

BEGIN_MESSAGE_MAP(CIconButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_KILLFOCUS()
    ON_WM_CAPTURECHANGED()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CIconButton::CIconButton()
    : m_InactiveBg(::GetSysColor(COLOR_BTNFACE)), m_InactiveFg(::GetSysColor(COLOR_BTNTEXT)),
      m_ActiveBg(::GetSysColor(COLOR_BTNFACE)), m_ActiveFg(::GetSysColor(COLOR_BTNTEXT))
{}

CIconButton::~CIconButton()
{
    // A bitmap cannot be deleted while it is selected into a DC, so the original one goes back
    // before the members are destroyed.
    if (m_pOldBackground != nullptr)
        m_BackgroundDC.SelectObject(m_pOldBackground);
    FreeIcons();
}

// Passing -1 returns to the standard cursor and succeeds. If the resource cannot be loaded, the
// handle stays null, so OnSetCursor falls back to the standard cursor as well.
BOOL CIconButton::SetBtnCursor(int nCursorId)
{
    m_hCursor = nullptr;
    if (nCursorId == -1)
        return TRUE;
    m_hCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCEA(nCursorId));
    return m_hCursor != nullptr;
}

BOOL CIconButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_hCursor == nullptr)
        return CButton::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(m_hCursor);
    // TRUE ends the handling of the message, so the default cursor is not set again over this one.
    return TRUE;
}

BOOL CIconButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The button type is one number under BS_TYPEMASK, not a set of flags. Owner-draw therefore
    // replaces the default type, which has to be noted before it is lost.
    m_IsDefault = (dwStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    return CButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_OWNERDRAW, rect, pParentWnd, nID);
}

// A subclassed push button draws itself from now on; whether it was the
// default button is kept.
void CIconButton::PreSubclassWindow()
{
    const DWORD type = GetStyle() & BS_TYPEMASK;
    // MFC calls this during Create too. The type is already owner-draw then, and skipping it keeps
    // the m_IsDefault that Create stored.
    if (type != BS_OWNERDRAW) {
        m_IsDefault = type == BS_DEFPUSHBUTTON;
        ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    }
    CButton::PreSubclassWindow();
}

void CIconButton::FreeIcons()
{
    // Both members may hold the same handle, as after SetIcon with one icon; it must be destroyed
    // only once.
    if (m_hIconOut != nullptr && m_hIconOut != m_hIconIn)
        ::DestroyIcon(m_hIconOut);
    if (m_hIconIn != nullptr)
        ::DestroyIcon(m_hIconIn);
    m_hIconIn = m_hIconOut = nullptr;
    m_IconWidth = m_IconHeight = 0;
}

// The button takes ownership of both icons and destroys them later, so the caller must not, nor
// pass a handle the button already holds, since the old ones are freed first. Without hIconOut the
// first icon serves both states.
void CIconButton::SetIcon(HICON hIconIn, HICON hIconOut)
{
    FreeIcons();
    m_hIconIn = hIconIn;
    m_hIconOut = hIconOut != nullptr ? hIconOut : hIconIn;
    ICONINFO info{};
    // For an icon the hot spot is its centre, so doubling it gives the size: 16 becomes 32. Only
    // hIconIn is measured, and both icons are drawn at that size. GetIconInfo creates two bitmaps
    // that must be deleted here.
    if (hIconIn != nullptr && ::GetIconInfo(hIconIn, &info)) {
        m_IconWidth = (int)info.xHotspot * 2;
        m_IconHeight = (int)info.yHotspot * 2;
        ::DeleteObject(info.hbmMask);
        ::DeleteObject(info.hbmColor);
    }
    if (m_hWnd != nullptr)
        RedrawWindow();
}

void CIconButton::SetAlign(int align)
{
    // An unknown value leaves the present alignment unchanged.
    if (align == ST_ALIGN_HORIZ || align == ST_ALIGN_VERT || align == ST_ALIGN_HORIZ_RIGHT)
        m_Align = align;
    // As in the other setters, a setting made before the window exists is simply stored and shows
    // at the first paint.
    if (m_hWnd != nullptr)
        Invalidate();
}

void CIconButton::SetFlat(BOOL flat)
{
    m_Flat = flat;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CIconButton::DrawBorder(BOOL enable)
{
    m_DrawBorder = enable;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CIconButton::SetShowText(BOOL show)
{
    m_ShowText = show;
    if (m_hWnd != nullptr)
        Invalidate();
}

// With repaint FALSE a caller can change several settings and redraw once at the end; the colour
// setters work the same way.
void CIconButton::SetFlatFocus(BOOL drawFocus, BOOL repaint)
{
    m_DrawFlatFocus = drawFocus;
    if (repaint && m_hWnd != nullptr)
        Invalidate();
}

void CIconButton::SetInactiveBgColor(COLORREF color, BOOL repaint)
{
    m_InactiveBg = color;
    if (repaint && m_hWnd != nullptr)
        Invalidate();
}

void CIconButton::SetInactiveFgColor(COLORREF color, BOOL repaint)
{
    m_InactiveFg = color;
    if (repaint && m_hWnd != nullptr)
        Invalidate();
}

void CIconButton::SetActiveBgColor(COLORREF color, BOOL repaint)
{
    m_ActiveBg = color;
    if (repaint && m_hWnd != nullptr)
        Invalidate();
}

void CIconButton::SetActiveFgColor(COLORREF color, BOOL repaint)
{
    m_ActiveFg = color;
    if (repaint && m_hWnd != nullptr)
        Invalidate();
}

void CIconButton::SetTooltipText(LPCSTR text, BOOL activate)
{
    if (text == nullptr || m_hWnd == nullptr)
        return;
    // The tip window is made when the first text arrives and stays inactive until the last line
    // applies the caller's choice.
    if (m_ToolTip.m_hWnd == nullptr) {
        m_ToolTip.Create(this);
        m_ToolTip.Activate(FALSE);
    }
    // The button is registered once, as tool 1; later calls only exchange the text of that tool.
    if (m_ToolTip.GetToolCount() == 0) {
        RECT client{};
        GetClientRect(&client);
        m_ToolTip.AddTool(this, text, &client, 1);
    }
    m_ToolTip.UpdateTipText(text, this, 1);
    m_ToolTip.Activate(activate);
}

// Hover works through mouse capture: entering takes it, so that moves outside the button still
// arrive here and leaving can be noticed. OnKillFocus and OnCaptureChanged end the hover in the
// other cases.
void CIconButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CButton::OnMouseMove(nFlags, point);
    // A button held down elsewhere does not light up; neither does one
    // that shows no border either way.
    if (((nFlags & MK_LBUTTON) != 0 && !m_MouseOnButton) || (!m_Flat && !m_DrawBorder))
        return;
    CPoint screen = point;
    ClientToScreen(&screen);
    const HWND under = ::WindowFromPoint(screen);
    if (under != m_hWnd) {
        if (m_MouseOnButton) {
            // Cleared before ReleaseCapture, which calls OnCaptureChanged at once; EndHover then
            // finds nothing left to do.
            m_MouseOnButton = FALSE;
            Invalidate();
            // While the left button is down the capture is kept, because the push button needs it
            // to follow the press.
            if ((nFlags & MK_LBUTTON) == 0)
                ::ReleaseCapture();
        }
        return;
    }
    const HWND active = ::GetActiveWindow();
    // Lights up only if the active window is the button's top-level parent or contains the button;
    // with no active window in this thread it stays dark.
    if (!m_MouseOnButton && active != nullptr && (active == GetTopLevelParent()->m_hWnd || ::IsChild(active, m_hWnd))) {
        m_MouseOnButton = TRUE;
        Invalidate();
        SetCapture();
    }
}

// Does nothing when no hover is on, so several handlers may call it for the same event. It leaves
// the capture alone.
void CIconButton::EndHover()
{
    if (!m_MouseOnButton)
        return;
    m_MouseOnButton = FALSE;
    Invalidate();
}

void CIconButton::OnKillFocus(CWnd* pNewWnd)
{
    CButton::OnKillFocus(pNewWnd);
    EndHover();
}

void CIconButton::OnCaptureChanged(CWnd* pWnd)
{
    CButton::OnCaptureChanged(pWnd);
    // The message also comes when the button takes the capture anew; the hover ends only if it is
    // really gone.
    if (::GetCapture() != m_hWnd)
        EndHover();
}

// The saved background no longer matches the new colours.
void CIconButton::OnSysColorChange()
{
    CButton::OnSysColorChange();
    if (m_BackgroundDC.m_hDC != nullptr && m_pOldBackground != nullptr) {
        // The order matters: the bitmap is deselected, then deleted, then its DC. With no DC left,
        // PaintBackground copies the parent's pixels again at the next paint.
        m_BackgroundDC.SelectObject(m_pOldBackground);
        m_pOldBackground = nullptr;
        m_Background.DeleteObject();
        m_BackgroundDC.DeleteDC();
    }
}
