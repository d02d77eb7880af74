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
#include <QToolTip>
#include <algorithm>
#include <climits>
#include <cstring>

// Holds the buttons as a list of ID, style and image, and computes their rectangles afresh in
// LayoutItems for painting, hit testing, tips and sizing alike, so these agree. A mouse press
// marks a button and takes the capture; the release sends its command to the owner if the mouse is
// still over it. Update handlers change button styles through CToolCmdUI. The one layout that is
// remembered, m_rectsPlaced, serves to move windows standing in separator slots along with their
// slots, and it is cleared whenever the buttons or sizes are replaced.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

// The width of a separator that was given none.
constexpr int kSeparatorWidth = 8;
// A width no row reaches.
constexpr int kNoWrap = INT_MAX / 2;
// The gripper's room along a docked bar.
constexpr int kGripperWidth = 6;

// The toolbar's states from the update handlers.
class CToolCmdUI : public CCmdUI {
public:
    CToolBar* m_pToolBar = NULL;

    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        UINT nStyle = m_pToolBar->GetButtonStyle((int)m_nIndex) & ~TBBS_DISABLED;
        // Disabling also drops the pressed look, in case the button is being held down at that
        // moment.
        if (!bOn)
            nStyle = (nStyle | TBBS_DISABLED) & ~TBBS_PRESSED;
        m_pToolBar->SetButtonStyle((int)m_nIndex, nStyle);
    }
    void SetCheck(int nCheck) override
    {
        UINT nStyle = m_pToolBar->GetButtonStyle((int)m_nIndex) & ~TBBS_CHECKED;
        if (nCheck != 0)
            nStyle |= TBBS_CHECKED;
        // The checkbox style is added even when the check is cleared, so a button whose handler
        // calls SetCheck is marked as a checkbox from then on.
        m_pToolBar->SetButtonStyle((int)m_nIndex, nStyle | TBBS_CHECKBOX);
    }
    void SetText(LPCSTR) override {}
};

// The tip of a button: its command string after the line break (the part
// before it is the status bar's prompt).
CString TipOf(UINT nID)
{
    // A string "Open a file\nOpen" gives the tip "Open"; one without a line break gives no tip.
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
    // Here "Open a file\nOpen" is cut to "Open a file", and a string without a line break is used
    // whole.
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
        // A separator holding a window is passed over too, so its slot yields no button tip.
        if (!(pBar->GetButtonStyle(i) & TBBS_SEPARATOR) && rect.PtInRect(point))
            return TipOf(pBar->GetItemID(i));
    }
    return CString();
}

// Shows the tips of a toolbar's buttons (CBRS_TOOLTIPS).
class TipFilter : public QObject {
public:
    TipFilter(CToolBar* pBar, QObject* parent) : QObject(parent), m_pBar(pBar) {}
    // Runs before the widget sees the event. Tool tip events end here whether or not there is a
    // tip; all others are passed on.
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

// The width for floating starts as kNoWrap, so a bar that has never been given a width floats as a
// single row. An index of -1 means that no button is pressed or under the mouse.
CToolBar::CToolBar()
    : m_nMRUWidth(kNoWrap), m_sizeButton(23, 22), m_sizeImage(16, 15), m_dwCtrlStyle(0), m_nPressed(-1), m_nFlyBy(-1)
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
    // Style and borders are set before the window exists, so any layout or painting during its
    // creation already uses them.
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
    m_rectsPlaced.clear();
    Invalidate();
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    return LoadBitmap(MAKEINTRESOURCEA(nIDResource));
}

BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName)
{
    // The old strip is freed first. If loading then fails the bar has no images, and OnPaint draws
    // only the frames.
    m_bitmap.DeleteObject();
    return m_bitmap.LoadBitmap(lpszResourceName);
}

// Separators use up no image: the IDs A, separator, B get image 0 for A and 1 for B. With a null
// array each item gets the ID 0, and the real values can follow through SetButtonInfo.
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
    m_rectsPlaced.clear();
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

// Fills one rectangle per item and returns the size including borders. For a separator iImage is
// its width, not an image. nWidth matters only on a bar that runs across.
CSize CToolBar::LayoutItems(int nWidth, std::vector<CRect>& rects) const
{
    // Buttons run after the gripper: left to right, or top down on a bar
    // docked at the left or right, where a separator is a gap of its own
    // width across.
    const BOOL horizontal = IsHorizontal();
    const int gripper = (m_dwStyle & CBRS_GRIPPER) && !IsFloating() ? kGripperWidth : 0;
    const int left = m_cxLeftBorder + (horizontal ? gripper : 0);
    const int top = m_cyTopBorder + (horizontal ? 0 : gripper);
    rects.assign(m_buttons.size(), CRect(0, 0, 0, 0));
    if (!horizontal) {
        int y = top;
        for (size_t i = 0; i < m_buttons.size(); i++) {
            const int height = (m_buttons[i].nStyle & TBBS_SEPARATOR) ? kSeparatorWidth : m_sizeButton.cy;
            rects[i] = CRect(left, y, left + m_sizeButton.cx, y + height);
            y += height;
        }
        return CSize(left + m_sizeButton.cx + m_cxRightBorder, y + m_cyBottomBorder);
    }
    // An item that does not fit begins the next row, where a gap between
    // buttons takes no room; a separator holding a window is an item.
    const int right = nWidth - m_cxRightBorder;
    int x = left;
    int y = top;
    int extent = left;
    bool rowEmpty = true;
    for (size_t i = 0; i < m_buttons.size(); i++) {
        const Button& button = m_buttons[i];
        const bool separator = (button.nStyle & TBBS_SEPARATOR) != 0;
        const bool gap = separator && button.nID == 0;
        const int width = separator ? button.iImage : m_sizeButton.cx;
        const bool fits = x + width <= right;
        // With borders of 1, buttons of 23 by 22 and nWidth 50, two buttons end at 47. A gap of 8
        // would reach 55, past the limit of 49, so it gets an empty rectangle. The button after it
        // starts the second row at y = 23, and the result is 48 by 46.
        if (gap && ((rowEmpty && y > top) || !fits)) {
            rects[i] = CRect(x, y, x, y + m_sizeButton.cy);
            continue;
        }
        // The first item of a row is placed even if it is too wide. The returned width is then
        // larger than nWidth, which NarrowestWithin relies on to stop.
        if (!rowEmpty && !fits) {
            x = left;
            y += m_sizeButton.cy;
        }
        rects[i] = CRect(x, y, x + width, y + m_sizeButton.cy);
        x += width;
        rowEmpty = false;
        // A gap counts towards the width only once an item follows it in the row, so a separator
        // at the end adds nothing.
        if (!gap)
            extent = std::max(extent, x);
    }
    return CSize(extent + m_cxRightBorder, y + m_sizeButton.cy + m_cyBottomBorder);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    // A floating bar's rows fill its width; a docked bar has one.
    int width = kNoWrap;
    if (IsFloating() && m_hWnd != NULL) {
        CRect client;
        GetClientRect(&client);
        width = client.Width();
    }
    std::vector<CRect> rects;
    LayoutItems(width, rects);
    *lpRect = nIndex >= 0 && nIndex < GetCount() ? rects[(size_t)nIndex] : CRect(0, 0, 0, 0);
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[nIndex].nStyle : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    // Handlers set the style at every idle update; leaving early when nothing changed avoids
    // flicker and needless layout.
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

// With a separator style and a nonzero ID the item becomes a slot for the child window of that ID,
// and iImage is the slot's width in pixels.
void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    m_buttons[nIndex] = Button{nID, nStyle, iImage};
    // Forgetting the old layout makes the next PlaceSlotWindows only record positions. Otherwise
    // it would shift windows by the difference between two unrelated layouts.
    m_rectsPlaced.clear();
    if (m_hWnd != NULL)
        Invalidate();
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    std::vector<CRect> rects;
    CSize size = LayoutItems(kNoWrap, rects);
    // Stretching fills the dock site only in the direction given by bHorz; the other dimension
    // stays that of the single row or column.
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

// Sizes a floating bar. nLength is a height with LM_LENGTHY and a width otherwise; without a
// positive length the last committed width is used. Docked modes, and bars that are not dynamic,
// go to the base class.
CSize CToolBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    if (!(m_dwStyle & CBRS_SIZE_DYNAMIC) || (dwMode & (LM_HORZDOCK | LM_VERTDOCK)))
        return CControlBar::CalcDynamicLayout(nLength, dwMode);
    std::vector<CRect> rects;
    CSize size;
    if ((dwMode & LM_MRUWIDTH) || nLength <= 0)
        size = LayoutItems(m_nMRUWidth, rects);
    else if (dwMode & LM_LENGTHY)
        size = NarrowestWithin(nLength);
    else
        size = LayoutItems(nLength, rects);
    // Only a committed size is remembered, so trial sizes leave the width alone. What is kept is
    // the width the rows take up, not the length that was asked for.
    if (dwMode & LM_COMMIT)
        m_nMRUWidth = size.cx;
    return size;
}

CSize CToolBar::NarrowestWithin(int nHeight) const
{
    // Narrower rows are more rows: narrow them until one more would not fit.
    std::vector<CRect> rects;
    // Four buttons of 23 by 22 with borders of 1 take 94 by 24 in one row. For a height of 46 the
    // loop tries 93 and gets 71 by 46, then 70 and gets 48 by 46, then 47, which needs four rows
    // and 90 pixels. It stops and returns 48 by 46. If even one row is too high, the single row is
    // returned.
    CSize best = LayoutItems(kNoWrap, rects);
    for (int width = best.cx - 1; width > 0;) {
        const CSize size = LayoutItems(width, rects);
        if (size.cy > nHeight || size.cx > width)
            break; // too high, or an item wider than that
        best = size;
        // One pixel less than the width in use is the next that can change the rows, so widths
        // with the same outcome are skipped.
        width = size.cx - 1;
    }
    return best;
}

void CToolBar::PlaceSlotWindows()
{
    // Across a bar that runs down no slot holds its window: it stays
    // where it was until the bar runs across again.
    if (m_hWnd == NULL || !IsHorizontal())
        return;
    std::vector<CRect> rects((size_t)GetCount());
    for (int i = 0; i < GetCount(); i++)
        GetItemRect(i, &rects[(size_t)i]);
    // After a reset the counts differ, or both are zero, and nothing is moved: the current layout
    // just becomes the reference for the next call.
    if (m_rectsPlaced.size() == rects.size()) {
        for (size_t i = 0; i < rects.size(); i++) {
            const Button& button = m_buttons[i];
            const CSize moved = rects[i].TopLeft() - m_rectsPlaced[i].TopLeft();
            if (!(button.nStyle & TBBS_SEPARATOR) || button.nID == 0 || moved == CSize(0, 0))
                continue;
            if (CWnd* pWnd = GetDlgItem((int)button.nID)) {
                CRect rect;
                pWnd->GetWindowRect(&rect);
                ScreenToClient(&rect);
                // The window moves by as much as its slot did, so its size and its offset within
                // the slot are kept. When a docked bar with a gripper is floated, a slot in the
                // first row goes 6 pixels left and the window follows.
                rect.OffsetRect(moved);
                pWnd->SetWindowPos(NULL, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    m_rectsPlaced = rects;
}

void CToolBar::OnBarStyleChange(DWORD, DWORD)
{
    // The style decides the direction and the gripper, so slots can move without any change of
    // size.
    PlaceSlotWindows();
}

void CToolBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    PlaceSlotWindows();
}

// Returns -1 for gaps and separators, so a result of 0 or more is a real button. It may be a
// disabled one; callers that care must check.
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
    // With no bitmap nothing is selected and pOld stays NULL, which also skips the restoring step
    // at the end.
    CBitmap* pOld = m_bitmap.GetSafeHandle() != NULL ? images.SelectObject(&m_bitmap) : NULL;
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int i = 0; i < GetCount(); i++) {
        const Button& button = m_buttons[i];
        CRect rect;
        GetItemRect(i, &rect);
        if (button.nStyle & TBBS_SEPARATOR) {
            if (rect.IsRectEmpty())
                continue; // a gap where a row breaks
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
        // A flat bar shows no frame around a button at rest, only the sunken one when it is
        // checked or pressed.
        if (button.nStyle & (TBBS_CHECKED | TBBS_PRESSED))
            dc.Draw3dRect(&rect, shadow, light);
        else if (!(m_dwCtrlStyle & TBSTYLE_FLAT))
            dc.Draw3dRect(&rect, light, shadow);
        if (pOld == NULL && m_bitmap.GetSafeHandle() == NULL)
            continue;
        // The image is centred: 16 by 15 in a button of 23 by 22 starts 3 pixels in from the left
        // and top. Image 2 is copied from x = 32 of the strip.
        const int x = rect.left + (rect.Width() - m_sizeImage.cx) / 2;
        const int y = rect.top + (rect.Height() - m_sizeImage.cy) / 2;
        dc.BitBlt(x, y, m_sizeImage.cx, m_sizeImage.cy, &images, button.iImage * m_sizeImage.cx, 0, SRCCOPY);
        if (button.nStyle & TBBS_DISABLED) {
            // Greyed out: the face colour over every other pixel row.
            for (int row = y; row < y + m_sizeImage.cy; row += 2)
                dc.FillSolidRect(x, row, m_sizeImage.cx, 1, ::GetSysColor(COLOR_BTNFACE));
        }
    }
    // A bitmap cannot be deleted while it is selected into a device context, so it is taken out
    // before the memory context goes.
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
    // With the capture the release arrives here even if the mouse has left the bar, so the button
    // cannot stay pressed.
    SetCapture();
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_nPressed < 0) {
        CControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    const int index = m_nPressed;
    // Cleared before the capture is released, so messages sent from there on find no press
    // pending.
    m_nPressed = -1;
    ::ReleaseCapture();
    SetButtonStyle(index, m_buttons[index].nStyle & ~TBBS_PRESSED);
    // Released elsewhere: the user changed his mind.
    if (HitTest(point) != index || (m_buttons[index].nStyle & TBBS_DISABLED))
        return;
    CWnd* pOwner = GetOwner();
    // Sent last, because the handler runs before SendMessage returns and may change the bar; no
    // member is used afterwards.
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
        // Separators have no state to update; windows in their slots are handled by
        // UpdateDialogControls below.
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
    // The message is set only when the mouse gets to another button or off the buttons, not at
    // each move. Disabled buttons show their prompt as well.
    if (index == m_nFlyBy)
        return;
    m_nFlyBy = index;
    // A docked bar reports to the frame it is docked in, any other to its parent frame.
    CFrameWnd* pFrame = m_pDockSite != NULL ? m_pDockSite : GetParentFrame();
    if (pFrame == NULL)
        return;
    // Off the buttons the frame's idle message returns.
    if (index >= 0)
        pFrame->SetMessageText(PromptOf(m_buttons[index].nID));
    else
        pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
}
