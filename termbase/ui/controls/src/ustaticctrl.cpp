/*
 * Shows a tagged text in a window of its own, with links that can be clicked. Setting a text or a
 * width lays out the shared m_Text; painting and the mouse handlers then work from the lines
 * stored there, so a layout has to come first. SetText takes the layout rectangle from the client
 * area, which starts at 0,0, and so mouse points go to the hit test unchanged.
 */
#include "termbase/ui/ustaticctrl.h"

#include "afxui/afxgdi.h"
#include "afxui/wingdi.h"

BEGIN_MESSAGE_MAP(CUStaticCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CUStaticCtrl::CUStaticCtrl() : m_Text(std::make_unique<CUniscribeText>()) {}
CUStaticCtrl::~CUStaticCtrl() = default;

BOOL CUStaticCtrl::Create(DWORD style, const RECT& rect, CWnd* pParent, UINT id)
{
    LPCSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr,
                                             ::GetSysColorBrush(COLOR_WINDOW));
    return CWnd::CreateEx(0, windowClass, "", style, rect, pParent, id);
}

void CUStaticCtrl::SetText(const CUString& tagged, long lcid)
{
    CDC* pDC = GetDC();
    RECT client{};
    GetClientRect(&client);
    m_Text->SetText(tagged, lcid);
    m_Text->SetRect(client);
    // Needs the text and the rectangle set before it: the width fixes the wrapping, and the bottom
    // is then moved to fit. Three lines of 16 give a height of 48.
    m_Text->Layout(pDC);
    const RECT& laid = m_Text->GetRect();
    SetWindowPos(nullptr, 0, 0, laid.right - laid.left, laid.bottom - laid.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_FRAMECHANGED);
    // The target is just tested, not sent anything; the callback runs after the resize and so
    // finds the new size.
    if (m_pNotify != nullptr && m_FitToText)
        m_FitToText();
    ReleaseDC(pDC);
    // The resize was made with SWP_NOREDRAW, so the repaint has to be asked for.
    Invalidate();
}

// Wraps the text anew but neither resizes nor repaints the window. The result is the bottom
// coordinate, which equals the height when the top is 0.
int CUStaticCtrl::LayoutToWidth(int width)
{
    m_Text->DeleteLines();
    RECT rect = m_Text->GetRect();
    rect.right = rect.left + width;
    m_Text->SetRect(rect);
    CDC* pDC = GetDC();
    m_Text->Layout(pDC);
    ReleaseDC(pDC);
    return m_Text->GetRect().bottom;
}

void CUStaticCtrl::SetNotifyTarget(CWnd* pTarget, std::function<void()> fitToText)
{
    m_pNotify = pTarget;
    m_FitToText = std::move(fitToText);
}

void CUStaticCtrl::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    m_Text->SelectVariant(nullptr, static_cast<DWORD>(-1));
    // At the origin: a static text never shows the editing placeholder.
    m_Text->Paint(&dc, &client, TRUE, -1, TRUE);
    m_Text->SelectVariant(nullptr, static_cast<DWORD>(-1));
}

void CUStaticCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    const CScriptItem* item = m_Text->HitTest(point.x, point.y);
    if (item == nullptr || (item->m_Flags & kRunLink) == 0 || !m_LinkHandler)
        return;
    // Called last, because a handler that sets a new text destroys the lines item points into.
    m_LinkHandler(CUString(item->m_pRun->m_LinkTarget));
}

void CUStaticCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    m_Text->UpdateCursor(point.x, point.y);
    CWnd::OnMouseMove(nFlags, point);
}
