// CToolBar: buttons with the images of one bitmap strip, pressed with the
// mouse; a pressed button sends its command to the frame.
#include "afxui/afxmsg.h"
#include "afxui/afxres.h"
#include "afxui/ctrlbar.h"
#include "afxui/docview.h"
#include "display.h"
#include "window_record.h"

#include "afx/resources.h"

#include <QHelpEvent>
#include <cstring>
#include <QToolTip>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

// The width of a separator that was given none.
constexpr int kSeparatorWidth = 8;

// The toolbar's states from the update handlers.
class CToolCmdUI : public CCmdUI {
public:
    CToolBar* m_pToolBar = NULL;

    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        UINT nStyle = m_pToolBar->GetButtonStyle((int)m_nIndex) & ~TBBS_DISABLED;
        if (!bOn)
            nStyle = (nStyle | TBBS_DISABLED) & ~TBBS_PRESSED;
        m_pToolBar->SetButtonStyle((int)m_nIndex, nStyle);
    }
    void SetCheck(int nCheck) override
    {
        UINT nStyle = m_pToolBar->GetButtonStyle((int)m_nIndex) & ~TBBS_CHECKED;
        if (nCheck != 0)
            nStyle |= TBBS_CHECKED;
        m_pToolBar->SetButtonStyle((int)m_nIndex, nStyle | TBBS_CHECKBOX);
    }
    void SetText(LPCSTR) override {}
};

// The tip of a button: its command string after the line break (the part
// before it is the status bar's prompt).
CString TipOf(UINT nID)
{
    char text[512] = "";
    if (AfxLoadString(nID, text, sizeof text) <= 0)
        return CString();
    const char* lineBreak = std::strchr(text, '\n');
    return lineBreak != NULL ? CString(lineBreak + 1) : CString();
}

// The status bar's prompt of a command: its string up to the line break.
CString PromptOf(UINT nID)
{
    char text[512] = "";
    if (AfxLoadString(nID, text, sizeof text) <= 0)
        return CString();
    if (char* lineBreak = std::strchr(text, '\n'))
        *lineBreak = '\0';
    return CString(text);
}

// The tip of the button under the point, empty over gaps and separators.
CString TipAt(const CToolBar* pBar, CPoint point)
{
    for (int i = 0; i < pBar->GetCount(); i++) {
        CRect rect;
        pBar->GetItemRect(i, &rect);
        if (!(pBar->GetButtonStyle(i) & TBBS_SEPARATOR) && rect.PtInRect(point))
            return TipOf(pBar->GetItemID(i));
    }
    return CString();
}

// Shows the tips of a toolbar's buttons (CBRS_TOOLTIPS).
class TipFilter : public QObject {
public:
    TipFilter(CToolBar* pBar, QObject* parent) : QObject(parent), m_pBar(pBar) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        const CString tip = TipAt(m_pBar, CPoint(help->pos().x(), help->pos().y()));
        if (tip.IsEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), afxui::FromAnsi(tip));
        return true;
    }

private:
    CToolBar* m_pBar;
};

} // namespace

CToolBar::CToolBar() : m_sizeButton(23, 22), m_sizeImage(16, 15), m_dwCtrlStyle(0), m_nPressed(-1), m_nFlyBy(-1)
{
    SetBorders(1, 1, 1, 1);
}

CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, CRect(1, 1, 1, 1), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    m_dwCtrlStyle = dwCtrlStyle;
    SetBorders(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
    if (!CreateBar(pParentWnd, dwStyle, nID))
        return FALSE;
    if (dwStyle & CBRS_TOOLTIPS) {
        QWidget* widget = afxui::WidgetOf(m_hWnd);
        widget->installEventFilter(new TipFilter(this, widget)); // goes with the widget
    }
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    Invalidate();
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    return LoadBitmap(MAKEINTRESOURCEA(nIDResource));
}

BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName)
{
    m_bitmap.DeleteObject();
    return m_bitmap.LoadBitmap(lpszResourceName);
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; i++) {
        const UINT nID = lpIDArray != NULL ? lpIDArray[i] : 0;
        if (nID == ID_SEPARATOR)
            m_buttons.push_back(Button{0, TBBS_SEPARATOR, kSeparatorWidth});
        else
            m_buttons.push_back(Button{nID, TBBS_BUTTON, image++});
    }
    if (m_hWnd != NULL)
        Invalidate();
    return TRUE;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); i++) {
        if (m_buttons[i].nID == nIDFind)
            return i;
    }
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[nIndex].nID : 0;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    // Buttons run after the gripper: left to right, or top down on a bar
    // docked at the left or right, where a separator is a gap of its own
    // width across.
    const int gripper = (m_dwStyle & CBRS_GRIPPER) && !IsFloating() ? 6 : 0;
    const BOOL horizontal = IsHorizontal();
    int x = m_cxLeftBorder + (horizontal ? gripper : 0);
    int y = m_cyTopBorder + (horizontal ? 0 : gripper);
    *lpRect = RECT{0, 0, 0, 0};
    for (int i = 0; i < GetCount() && i <= nIndex; i++) {
        const Button& button = m_buttons[i];
        const bool separator = (button.nStyle & TBBS_SEPARATOR) != 0;
        if (horizontal) {
            const int width = separator ? button.iImage : m_sizeButton.cx;
            if (i == nIndex)
                *lpRect = RECT{x, y, x + width, y + m_sizeButton.cy};
            x += width;
        } else {
            const int height = separator ? kSeparatorWidth : m_sizeButton.cy;
            if (i == nIndex)
                *lpRect = RECT{x, y, x + m_sizeButton.cx, y + height};
            y += height;
        }
    }
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[nIndex].nStyle : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount() || m_buttons[nIndex].nStyle == nStyle)
        return;
    m_buttons[nIndex].nStyle = nStyle;
    if (m_hWnd != NULL) {
        CRect rect;
        GetItemRect(nIndex, &rect);
        InvalidateRect(&rect);
    }
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    nID = GetItemID(nIndex);
    nStyle = GetButtonStyle(nIndex);
    iImage = nIndex >= 0 && nIndex < GetCount() ? m_buttons[nIndex].iImage : 0;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    m_buttons[nIndex] = Button{nID, nStyle, iImage};
    if (m_hWnd != NULL)
        Invalidate();
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CRect last(0, 0, 0, 0);
    if (GetCount() > 0)
        GetItemRect(GetCount() - 1, &last);
    CRect client(0, 0, 0, 0);
    if (bStretch && m_pDockSite != NULL)
        m_pDockSite->GetClientRect(&client);
    if (!bHorz) {
        CSize size(m_cxLeftBorder + m_sizeButton.cx + m_cxRightBorder, last.bottom + m_cyBottomBorder);
        if (bStretch && m_pDockSite != NULL)
            size.cy = client.Height();
        return size;
    }
    CSize size(last.right + m_cxRightBorder, m_cyTopBorder + m_sizeButton.cy + m_cyBottomBorder);
    if (bStretch && m_pDockSite != NULL)
        size.cx = client.Width();
    return size;
}

int CToolBar::HitTest(CPoint point) const
{
    for (int i = 0; i < GetCount(); i++) {
        CRect rect;
        GetItemRect(i, &rect);
        if (rect.PtInRect(point))
            return (m_buttons[i].nStyle & TBBS_SEPARATOR) ? -1 : i;
    }
    return -1;
}

void CToolBar::OnPaint()
{
    CPaintDC dc(this);
    DrawBackground(&dc);
    CDC images;
    images.CreateCompatibleDC(&dc);
    CBitmap* pOld = m_bitmap.GetSafeHandle() != NULL ? images.SelectObject(&m_bitmap) : NULL;
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int i = 0; i < GetCount(); i++) {
        const Button& button = m_buttons[i];
        CRect rect;
        GetItemRect(i, &rect);
        if (button.nStyle & TBBS_SEPARATOR) {
            if (IsHorizontal()) {
                const int x = rect.left + rect.Width() / 2;
                dc.FillSolidRect(x - 1, rect.top + 2, 1, rect.Height() - 4, shadow);
                dc.FillSolidRect(x, rect.top + 2, 1, rect.Height() - 4, light);
            } else {
                const int y = rect.top + rect.Height() / 2;
                dc.FillSolidRect(rect.left + 2, y - 1, rect.Width() - 4, 1, shadow);
                dc.FillSolidRect(rect.left + 2, y, rect.Width() - 4, 1, light);
            }
            continue;
        }
        if (button.nStyle & (TBBS_CHECKED | TBBS_PRESSED))
            dc.Draw3dRect(&rect, shadow, light);
        else if (!(m_dwCtrlStyle & TBSTYLE_FLAT))
            dc.Draw3dRect(&rect, light, shadow);
        if (pOld == NULL && m_bitmap.GetSafeHandle() == NULL)
            continue;
        const int x = rect.left + (rect.Width() - m_sizeImage.cx) / 2;
        const int y = rect.top + (rect.Height() - m_sizeImage.cy) / 2;
        dc.BitBlt(x, y, m_sizeImage.cx, m_sizeImage.cy, &images, button.iImage * m_sizeImage.cx, 0, SRCCOPY);
        if (button.nStyle & TBBS_DISABLED) {
            // Greyed out: the face colour over every other pixel row.
            for (int row = y; row < y + m_sizeImage.cy; row += 2)
                dc.FillSolidRect(x, row, m_sizeImage.cx, 1, ::GetSysColor(COLOR_BTNFACE));
        }
    }
    if (pOld != NULL)
        images.SelectObject(pOld);
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int index = HitTest(point);
    if (index < 0 || (m_buttons[index].nStyle & TBBS_DISABLED)) {
        CControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    m_nPressed = index;
    SetButtonStyle(index, m_buttons[index].nStyle | TBBS_PRESSED);
    SetCapture();
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_nPressed < 0) {
        CControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    const int index = m_nPressed;
    m_nPressed = -1;
    ::ReleaseCapture();
    SetButtonStyle(index, m_buttons[index].nStyle & ~TBBS_PRESSED);
    // Released elsewhere: the user changed his mind.
    if (HitTest(point) != index || (m_buttons[index].nStyle & TBBS_DISABLED))
        return;
    CWnd* pOwner = GetOwner();
    if (pOwner != NULL)
        pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(m_buttons[index].nID, 0), 0);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    state.m_pToolBar = this;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)GetCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        const Button& button = m_buttons[state.m_nIndex];
        if (button.nStyle & TBBS_SEPARATOR)
            continue;
        state.m_nID = button.nID;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // Windows on the bar (a combo box) follow their own handlers.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    CControlBar::OnMouseMove(nFlags, point);
    if (!(GetBarStyle() & CBRS_FLYBY))
        return;
    const int index = HitTest(point);
    if (index == m_nFlyBy)
        return;
    m_nFlyBy = index;
    CFrameWnd* pFrame = m_pDockSite != NULL ? m_pDockSite : GetParentFrame();
    if (pFrame == NULL)
        return;
    // Off the buttons the frame's idle message returns.
    if (index >= 0)
        pFrame->SetMessageText(PromptOf(m_buttons[index].nID));
    else
        pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
}
