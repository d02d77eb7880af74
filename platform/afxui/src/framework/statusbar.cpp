// CStatusBar: panes of text along the bottom of a frame. Indicator panes
// are as wide as their string resource and show it only while their update
// handler enables them.
#include "afx/resources.h"
#include "afxui/afxmsg.h"
#include "afxui/afxres.h"
#include "afxui/ctrlbar.h"
#include "afxui/docview.h"

// Keeps a row of text panes and draws them, working out each pane's rectangle from the bar's
// current width whenever it is needed. Create comes first, since SetIndicators measures the
// strings with the window's device context and the font attached there. At idle time OnUpdateCmdUI
// walks the panes with a CStatusCmdUI, whose calls from the command handlers end in SetPaneStyle
// and SetPaneText. Those two ignore unchanged values and otherwise invalidate one pane, so
// repeated updates cause no repainting.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kPaneGap = 2;    // between panes
constexpr int kTextMargin = 4; // either side of a pane's text

class CStatusCmdUI : public CCmdUI {
public:
    CStatusBar* m_pStatusBar = NULL;

    // The disabled bit is cleared first and put back only for FALSE, so the other style bits
    // survive. OnPaint leaves out the text of a pane that has the bit.
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        const UINT nStyle = m_pStatusBar->GetPaneStyle((int)m_nIndex) & ~SBPS_DISABLED;
        m_pStatusBar->SetPaneStyle((int)m_nIndex, bOn ? nStyle : nStyle | SBPS_DISABLED);
    }
    // Any nonzero check state raises the pane's border; zero sinks it again.
    void SetCheck(int nCheck) override
    {
        const UINT nStyle = m_pStatusBar->GetPaneStyle((int)m_nIndex) & ~SBPS_POPOUT;
        m_pStatusBar->SetPaneStyle((int)m_nIndex, nCheck != 0 ? nStyle | SBPS_POPOUT : nStyle);
    }
    void SetText(LPCSTR lpszText) override { m_pStatusBar->SetPaneText((int)m_nIndex, lpszText); }
};

CString LoadChainString(UINT nID)
{
    // The buffer starts out empty, so a string that cannot be loaded comes back as an empty one,
    // which SetIndicators tests for.
    char text[512] = "";
    AfxLoadString(nID, text, sizeof text);
    return text;
}

} // namespace

CStatusBar::CStatusBar()
{
    SetBorders(0, 2, 0, 0);
}

CStatusBar::~CStatusBar()
{
    // Without this the font member's destructor would try to delete the stock object.
    m_font.Detach(); // the stock font is the system's
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!CreateBar(pParentWnd, dwStyle, nID))
        return FALSE;
    m_font.Attach(::GetStockObject(DEFAULT_GUI_FONT));
    SetFont(&m_font, FALSE);
    return TRUE;
}

// Replaces all panes. A missing string makes the result FALSE, but the remaining panes are still
// added and the bar stays usable with them.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    m_panes.clear();
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(&m_font);
    BOOL bFound = TRUE;
    for (int i = 0; i < nIDCount; i++) {
        // Panes start enabled, so an indicator shows its text until a handler disables it. A
        // separator keeps a text width of 0, which outside the first place gives an empty pane of
        // 8 pixels, the two margins.
        Pane pane{lpIDArray[i], SBPS_NORMAL, 0, CString()};
        if (pane.nID != ID_SEPARATOR) {
            const CString text = LoadChainString(pane.nID);
            if (text.IsEmpty())
                bFound = FALSE; // an indicator without its string keeps no width
            // The width is fixed here from the resource string. A later SetPaneText does not
            // change it, so the string should be as long as the longest text the pane will show.
            pane.cxText = dc.GetTextExtent(text).cx;
            pane.strText = text;
        }
        m_panes.push_back(pane);
    }
    // The first pane takes what the others leave; it starts with the idle message.
    if (!m_panes.empty() && m_panes[0].nID == ID_SEPARATOR) {
        // If the first ID is not a separator no pane stretches, and the whole row sits against the
        // right edge.
        m_panes[0].nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
        m_panes[0].strText = LoadChainString(AFX_IDS_IDLEMESSAGE);
    }
    dc.SelectObject(pOldFont);
    Invalidate();
    return bFound;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); i++) {
        if (m_panes[i].nID == nIDFind)
            return i;
    }
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    // Fixed panes from the right; the stretching one takes the rest.
    CRect client;
    // With a client width of 400 and a stretching pane followed by one whose text is 30 wide, the
    // walk starts at right = 398. The last pane is 38 wide and gets 360 to 398, the next right
    // edge is 358, and the stretching pane gets 2 to 358. An index that is out of range leaves the
    // rectangle all zero.
    GetClientRect(&client);
    const int top = m_cyTopBorder + 1;
    const int bottom = client.bottom - m_cyBottomBorder - 1;
    int right = client.right - kPaneGap;
    *lpRect = RECT{0, 0, 0, 0};
    for (int i = GetCount() - 1; i >= 0; i--) {
        const Pane& pane = m_panes[i];
        const int width = (pane.nStyle & SBPS_STRETCH) ? right - kPaneGap : pane.cxText + 2 * kTextMargin;
        // The stretching pane runs to the left edge, so it has to be the first one: a fixed pane
        // before it would be left with no width.
        const int left = std::max((pane.nStyle & SBPS_STRETCH) ? kPaneGap : right - width, 0);
        if (i == nIndex) {
            *lpRect = RECT{left, top, right, bottom};
            return;
        }
        right = left - kPaneGap;
    }
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].strText : CString();
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const
{
    rString = GetPaneText(nIndex);
}

// Returns FALSE only for a bad index; NULL counts as empty text. With bUpdate FALSE the text is
// stored and appears at the next repaint.
BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    const CString text = lpszNewText != NULL ? lpszNewText : "";
    if (m_panes[nIndex].strText == text)
        return TRUE;
    m_panes[nIndex].strText = text;
    if (bUpdate && m_hWnd != NULL) {
        CRect rect;
        GetItemRect(nIndex, &rect);
        InvalidateRect(&rect);
    }
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    nID = GetItemID(nIndex);
    nStyle = GetPaneStyle(nIndex);
    cxWidth = nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].cxText : 0;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    m_panes[nIndex].nID = nID;
    m_panes[nIndex].nStyle = nStyle;
    m_panes[nIndex].cxText = cxWidth;
    // A new width moves every fixed pane to the left of this one, so the whole bar is repainted
    // and not just one rectangle.
    if (m_hWnd != NULL)
        Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount() || m_panes[nIndex].nStyle == nStyle)
        return;
    m_panes[nIndex].nStyle = nStyle;
    if (m_hWnd != NULL) {
        CRect rect;
        GetItemRect(nIndex, &rect);
        InvalidateRect(&rect);
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(&m_font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    dc.SelectObject(pOldFont);
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    // The 6 extra pixels match GetItemRect, which takes one off at the top and one at the bottom.
    // With a text height of 13 and a top border of 2 the bar is 21 high and a pane spans 3 to 20,
    // leaving two pixels above and below the text.
    size.cy = tm.tmHeight + m_cyTopBorder + m_cyBottomBorder + 6;
    return size;
}

void CStatusBar::OnPaint()
{
    CPaintDC dc(this);
    DrawBackground(&dc);
    CFont* pOldFont = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int i = 0; i < GetCount(); i++) {
        const Pane& pane = m_panes[i];
        CRect rect;
        GetItemRect(i, &rect);
        // Light above and shadow below looks raised, the reverse sunken. The border is drawn
        // before the disabled test, so a disabled indicator still shows its empty frame.
        if (!(pane.nStyle & SBPS_NOBORDERS))
            dc.Draw3dRect(&rect, (pane.nStyle & SBPS_POPOUT) ? light : shadow,
                          (pane.nStyle & SBPS_POPOUT) ? shadow : light);
        // A disabled indicator shows nothing.
        if (pane.nStyle & SBPS_DISABLED)
            continue;
        CRect text = rect;
        text.DeflateRect(kTextMargin, 0);
        // DT_NOPREFIX draws an ampersand as it is. Text longer than the pane is clipped at the
        // rectangle.
        dc.DrawText(pane.strText, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.SelectObject(pOldFont);
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    // Fixed panes are placed from the right edge, so a new width moves them all, not only the
    // newly uncovered part.
    Invalidate();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    CStatusCmdUI state;
    state.m_pStatusBar = this;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)GetCount();
    // The index tells CStatusCmdUI which pane a handler's call applies to, so it must be set
    // together with the ID before DoUpdate.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = m_panes[state.m_nIndex].nID;
        // Indicators without a handler stay as they are.
        state.DoUpdate(pTarget, FALSE);
    }
}
