// CConResltDlgBar: the bar of the two concordance panes.
#include "conresltbar.h"

#include <algorithm>

#include "afx/app.h"
#include "concordancepanes.h"
#include "ratiosplitter.h"
#include "resource.h"
#include "resultpanes_ids.h"

IMPLEMENT_DYNAMIC(CConResltDlgBar, CSplitDlgBar)

namespace {

constexpr char kConBarSection[] = "Settings";
// Room the bar keeps around the splitter and between the panes.
constexpr int kConBarMargin = 12;
constexpr int kMinFirstColumn = 50;
constexpr int kFirstColumnWidth = 50;
constexpr int kDefaultFloatX = 50;
constexpr int kDefaultFloatY = 150;

// The fallback serves both a missing entry and a missing application object.
int ConBarSetting(const char* entry, int fallback)
{
    return AfxGetApp() != NULL ? (int)AfxGetApp()->GetProfileInt(kConBarSection, entry, fallback) : fallback;
}

void WriteConBarSetting(const char* entry, int value)
{
    if (AfxGetApp() != NULL)
        AfxGetApp()->WriteProfileInt(kConBarSection, entry, value);
}

} // namespace

CConResltDlgBar::CConResltDlgBar() : CSplitDlgBar(CPoint(kDefaultFloatX, kDefaultFloatY)) {}

// Defaulted here and not in the header: unique_ptr can delete CRatioSplitterWnd only where that
// type is complete, and the header merely forward-declares it.
CConResltDlgBar::~CConResltDlgBar() = default;

// Builds from the outside in: the bar window, its stored placement, the splitter, then the two
// panes. A FALSE from any of these steps makes the frame's OnCreate return -1.
BOOL CConResltDlgBar::Create(CFrameWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID,
                             BOOL bChangeDockedSize, CCreateContext* pContext)
{
    if (!CDialogBar::Create(pParentWnd, nIDTemplate, nStyle, nID))
        return FALSE;
    m_bChangeDockedSize = bChangeDockedSize;
    // Must follow CDialogBar::Create, which sets m_sizeDefault from the template; LoadPlacement
    // falls back on that size.
    LoadPlacement();

    m_pSplitter = std::make_unique<CRatioSplitterWnd>();
    if (!m_pSplitter->CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, IDW_MAIN_SPLITTER) ||
        !m_pSplitter->CreateView(0, 0, RUNTIME_CLASS(CConSrcView), CSize(kFirstColumnWidth, 0), pContext) ||
        !m_pSplitter->CreateView(0, 1, RUNTIME_CLASS(CConTranView), CSize(0, 0), pContext))
        return FALSE;

    CString caption;
    caption.LoadString(IDS_CONCORDANCE_CAPTION);
    SetWindowText(caption);

    // The bars share one template: its one control marks the panes' place.
    CRect frame;
    if (CWnd* pPlace = GetDlgItem(IDC_SRC_DIFF_FRAME)) {
        pPlace->GetWindowRect(frame);
        ScreenToClient(frame);
    } else {
        GetClientRect(frame);
    }
    m_pSplitter->MoveWindow(frame);
    CRect client;
    pParentWnd->GetClientRect(client);
    // Half of the frame's width less the margin, but never under the minimum: a client width of
    // 1012 gives 500, and one of 90 gives 39, raised to 50.
    m_pSplitter->SetColumnInfo(0, std::max((client.Width() - kConBarMargin) / 2, kMinFirstColumn), kMinFirstColumn);
    m_pSplitter->RecalcLayout();

    SetBarStyle(GetBarStyle() | CBRS_GRIPPER);
    EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    return TRUE;
}

void CConResltDlgBar::SetHitCount(int n)
{
    CString caption, hits;
    caption.LoadString(IDS_CONCORDANCE_CAPTION);
    hits.Format(IDS_CONCORDANCE_HITS, n);
    caption += hits;
    SetWindowText(caption);
    // While the bar floats, its parent is the small frame around it, whose title has to carry the
    // count too. A docked bar leaves its parent's text alone.
    if (IsFloating() && GetParent() != NULL)
        GetParent()->SetWindowText(caption);
}

// Without a dock site frameWidth stays 0 and the default docked width is 5; with a client width of
// 1000 it is 1005.
void CConResltDlgBar::LoadPlacement()
{
    int frameWidth = 0;
    if (m_pDockSite != NULL) {
        CRect client;
        m_pDockSite->GetClientRect(client);
        frameWidth = client.Width();
    }
    m_ptFloatPos = CPoint(ConBarSetting("CBLastPosX", kDefaultFloatX), ConBarSetting("CBLastPosY", kDefaultFloatY));
    m_sizeFloating = CSize(ConBarSetting("CBFloatX", m_sizeDefault.cx), ConBarSetting("CBFloatY", m_sizeDefault.cy));
    m_sizeDocked = CSize(ConBarSetting("CBDockX", frameWidth + 5), ConBarSetting("CBDockY", m_sizeDefault.cy));
    // At least 20 pixels must remain between the left edge of the bar and the right edge of the
    // screen. On a screen 1920 wide, 1900 is kept and 1901 becomes 50.
    if (m_ptFloatPos.x > ::GetSystemMetrics(SM_CXSCREEN) - 20)
        m_ptFloatPos.x = kDefaultFloatX;
    if (m_ptFloatPos.y > ::GetSystemMetrics(SM_CYSCREEN))
        m_ptFloatPos.y = kDefaultFloatY;
}

// The entry names must stay the same as in LoadPlacement, or a stored value is not found again and
// the default returns.
void CConResltDlgBar::SavePlacement()
{
    WriteConBarSetting("CBLastPosX", m_ptFloatPos.x);
    WriteConBarSetting("CBLastPosY", m_ptFloatPos.y);
    WriteConBarSetting("CBFloatX", m_sizeFloating.cx);
    WriteConBarSetting("CBFloatY", m_sizeFloating.cy);
    WriteConBarSetting("CBDockX", m_sizeDocked.cx);
    WriteConBarSetting("CBDockY", m_sizeDocked.cy);
}

// NULL until Create has made the splitter window, so callers have to check the result.
CConPaneView* CConResltDlgBar::GetPane(int column) const
{
    if (m_pSplitter == NULL || m_pSplitter->GetSafeHwnd() == NULL)
        return NULL;
    return dynamic_cast<CConPaneView*>(m_pSplitter->GetPane(0, column));
}

CSplitterWnd* CConResltDlgBar::Splitter() const
{
    return m_pSplitter.get();
}

void CConResltDlgBar::SplitPanes(const CRect& inner)
{
    // The bar is hidden on its way between its dock and its floating frame:
    // the first pane takes its share of the new width before it is judged
    // against it, not after it was halved for the width it had.
    m_pSplitter->ScaleToWindow();
    m_pSplitter->RecalcLayout();
    int column0 = 0, column0Min = 0;
    m_pSplitter->GetColumnInfo(0, column0, column0Min);
    // The width both panes share once the splitter's own bar is taken off. With a room of 300, a
    // first column of 270 exceeds 250 and is cut to 150, while 240 stays.
    const int room = inner.Width() - m_pSplitter->m_cxSplitter;
    if (column0 > room - kMinFirstColumn)
        column0 = room / 2;
    m_pSplitter->SetColumnInfo(0, std::max(column0, kMinFirstColumn), kMinFirstColumn);
}
