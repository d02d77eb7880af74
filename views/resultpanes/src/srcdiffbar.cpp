// CSrcDiffDlgBar: the bar of the two comparison panes.
#include "views/srcdiffbar.h"

#include "afx/app.h"
#include "afxui/splitter.h"
#include "resultpanes_ids.h"
#include "views/resultpanes.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_DYNAMIC(CSrcDiffDlgBar, CSplitDlgBar)

namespace {

constexpr char kSection[] = "Settings";
constexpr char kEntry[] = "ViewSrcDifference";
// Room the bar keeps around the splitter and between the panes.
constexpr int kFrameMargin = 12;
// Serves both as the lowest height given to the first row and as the splitter's own minimum for
// it.
constexpr int kMinFirstRow = 20;
constexpr int kFirstRowHeight = 35;

} // namespace

CSrcDiffDlgBar::CSrcDiffDlgBar() : CSplitDlgBar(CPoint(50, 150)) {}

CSrcDiffDlgBar::~CSrcDiffDlgBar() = default;

// Returns FALSE as soon as the bar, the splitter or a pane cannot be made. The panes find their
// document through pContext.
BOOL CSrcDiffDlgBar::Create(CFrameWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID, BOOL bChangeDockedSize,
                            CCreateContext* pContext)
{
    if (!CDialogBar::Create(pParentWnd, nIDTemplate, nStyle, nID))
        return FALSE;
    m_bChangeDockedSize = bChangeDockedSize;
    // Has to follow CDialogBar::Create, which sets m_sizeDefault from the template; LoadPlacement
    // falls back on that size.
    LoadPlacement();

    m_pSplitter = std::make_unique<CSplitterWnd>();
    if (!m_pSplitter->CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, ID_SRC_DIFF_SPLITTER) ||
        !m_pSplitter->CreateView(0, 0, RUNTIME_CLASS(CZoomSourceView1), CSize(0, kFirstRowHeight), pContext) ||
        !m_pSplitter->CreateView(1, 0, RUNTIME_CLASS(CZoomSourceView2), CSize(0, 0), pContext))
        return FALSE;

    CString caption;
    caption.LoadString(IDS_SRC_DIFF_CAPTION);
    SetWindowText(caption);

    CRect frame;
    if (CWnd* pPlace = GetDlgItem(IDC_SRC_DIFF_FRAME)) {
        // The place holder's rectangle comes in screen coordinates, while the splitter is placed
        // in the bar's.
        pPlace->GetWindowRect(frame);
        ScreenToClient(frame);
    } else {
        GetClientRect(frame);
    }
    m_pSplitter->MoveWindow(frame);
    CRect client;
    pParentWnd->GetClientRect(client);
    // Half of the parent's height, not the bar's: 600 gives (600 - 12) / 2 = 294. SplitPanes cuts
    // it down when the bar is lower.
    m_pSplitter->SetRowInfo(0, std::max((client.Height() - kFrameMargin) / 2, kMinFirstRow), kMinFirstRow);
    m_pSplitter->RecalcLayout();

    SetBarStyle(GetBarStyle() | CBRS_GRIPPER);
    EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    return TRUE;
}

// Takes the setting whole or not at all, then pulls a floating position beyond the screen's right
// or bottom edge back to its default coordinate.
void CSrcDiffDlgBar::LoadPlacement()
{
    const CString value = AfxGetApp() != NULL ? AfxGetApp()->GetProfileString(kSection, kEntry, "") : CString();
    int v[6] = {0, 0, 0, 0, 0, 0};
    char tail = 0;
    // The final %c catches anything after the sixth number, making the count 7; five numbers give
    // 5. Only exactly six pass.
    const int n = std::sscanf(value, "%d,%d,%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &tail);
    if (n == 6) {
        m_ptFloatPos = CPoint(v[0], v[1]);
        m_sizeFloating = CSize(v[2], v[3]);
        m_sizeDocked = CSize(v[4], v[5]);
    } else {
        int frameWidth = 0;
        // Without a dock site the width stays 0 and the docked width becomes 5.
        if (m_pDockSite != NULL) {
            CRect client;
            m_pDockSite->GetClientRect(client);
            frameWidth = client.Width();
        }
        m_ptFloatPos = CPoint(50, 150);
        m_sizeFloating = m_sizeDefault;
        m_sizeDocked = CSize(frameWidth + 5, m_sizeDefault.cy);
    }
    // x and y are corrected separately: (99999, 80) becomes (50, 80).
    if (m_ptFloatPos.x > ::GetSystemMetrics(SM_CXSCREEN) - 20)
        m_ptFloatPos.x = 50;
    if (m_ptFloatPos.y > ::GetSystemMetrics(SM_CYSCREEN))
        m_ptFloatPos.y = 150;
}

// Writes the numbers in the order LoadPlacement reads them: position, floating size, docked size.
void CSrcDiffDlgBar::SavePlacement()
{
    CString value;
    value.Format("%d,%d,%d,%d,%d,%d", m_ptFloatPos.x, m_ptFloatPos.y, m_sizeFloating.cx, m_sizeFloating.cy,
                 m_sizeDocked.cx, m_sizeDocked.cy);
    if (AfxGetApp() != NULL)
        AfxGetApp()->WriteProfileString(kSection, kEntry, value);
}

// NULL until the splitter has its window, so callers must test the result.
CWnd* CSrcDiffDlgBar::GetPane(int row) const
{
    return m_pSplitter != NULL && m_pSplitter->GetSafeHwnd() != NULL ? m_pSplitter->GetPane(row, 0) : NULL;
}

void CSrcDiffDlgBar::SplitPanes(const CRect& inner)
{
    int row0 = 0, row0Min = 0;
    m_pSplitter->GetRowInfo(0, row0, row0Min);
    // A bar too low for the first pane's height shares it between the two.
    const int room = inner.Height() - m_pSplitter->m_cySplitter;
    // With a room of 100, a first row of 70 stays, while one of 294 exceeds 80 and becomes 50.
    // With a room of 30 the half, 15, is raised to 20 below.
    if (row0 > room - kMinFirstRow)
        row0 = room / 2;
    m_pSplitter->SetRowInfo(0, std::max(row0, kMinFirstRow), kMinFirstRow);
}
