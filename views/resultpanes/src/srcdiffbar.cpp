// CSrcDiffDlgBar: the bar of the two comparison panes.
#include "views/srcdiffbar.h"

#include "afx/app.h"
#include "afxui/splitter.h"
#include "resultpanes_ids.h"
#include "views/resultpanes.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_DYNAMIC(CSrcDiffDlgBar, CDialogBar)

BEGIN_MESSAGE_MAP(CSrcDiffDlgBar, CDialogBar)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr char kSection[] = "Settings";
constexpr char kEntry[] = "ViewSrcDifference";
// Room the bar keeps around the splitter and between the panes.
constexpr int kFrameMargin = 12;
constexpr int kMinFirstRow = 20;
constexpr int kFirstRowHeight = 35;

} // namespace

CSrcDiffDlgBar::CSrcDiffDlgBar()
    : m_sizeDocked(0, 0), m_sizeFloating(0, 0), m_bChangeDockedSize(FALSE), m_ptFloatPos(50, 150),
      m_sizeLaidOut(0, 0)
{
}

CSrcDiffDlgBar::~CSrcDiffDlgBar() = default;

BOOL CSrcDiffDlgBar::Create(CFrameWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID, BOOL bChangeDockedSize,
                            CCreateContext* pContext)
{
    if (!CDialogBar::Create(pParentWnd, nIDTemplate, nStyle, nID))
        return FALSE;
    m_bChangeDockedSize = bChangeDockedSize;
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
        pPlace->GetWindowRect(frame);
        ScreenToClient(frame);
    } else {
        GetClientRect(frame);
    }
    m_pSplitter->MoveWindow(frame);
    CRect client;
    pParentWnd->GetClientRect(client);
    m_pSplitter->SetRowInfo(0, std::max((client.Height() - kFrameMargin) / 2, kMinFirstRow), kMinFirstRow);
    m_pSplitter->RecalcLayout();

    SetBarStyle(GetBarStyle() | CBRS_GRIPPER);
    EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    return TRUE;
}

void CSrcDiffDlgBar::LoadPlacement()
{
    const CString value = AfxGetApp() != NULL ? AfxGetApp()->GetProfileString(kSection, kEntry, "") : CString();
    int v[6] = {0, 0, 0, 0, 0, 0};
    char tail = 0;
    const int n = std::sscanf(value, "%d,%d,%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &tail);
    if (n == 6) {
        m_ptFloatPos = CPoint(v[0], v[1]);
        m_sizeFloating = CSize(v[2], v[3]);
        m_sizeDocked = CSize(v[4], v[5]);
    } else {
        int frameWidth = 0;
        if (m_pDockSite != NULL) {
            CRect client;
            m_pDockSite->GetClientRect(client);
            frameWidth = client.Width();
        }
        m_ptFloatPos = CPoint(50, 150);
        m_sizeFloating = m_sizeDefault;
        m_sizeDocked = CSize(frameWidth + 5, m_sizeDefault.cy);
    }
    if (m_ptFloatPos.x > ::GetSystemMetrics(SM_CXSCREEN) - 20)
        m_ptFloatPos.x = 50;
    if (m_ptFloatPos.y > ::GetSystemMetrics(SM_CYSCREEN))
        m_ptFloatPos.y = 150;
}

void CSrcDiffDlgBar::SavePlacement()
{
    CString value;
    value.Format("%d,%d,%d,%d,%d,%d", m_ptFloatPos.x, m_ptFloatPos.y, m_sizeFloating.cx, m_sizeFloating.cy,
                 m_sizeDocked.cx, m_sizeDocked.cy);
    if (AfxGetApp() != NULL)
        AfxGetApp()->WriteProfileString(kSection, kEntry, value);
}

CSize CSrcDiffDlgBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (IsFloating() || !bStretch)
        return m_sizeFloating.cx > 0 && m_sizeFloating.cy > 0 ? m_sizeFloating : m_sizeDefault;
    CSize size = CDialogBar::CalcFixedLayout(bStretch, bHorz);
    if (bHorz && m_pDockSite != NULL) {
        CRect client;
        m_pDockSite->GetClientRect(client);
        m_sizeDocked.cx = client.Width() + 5;
    }
    if (m_sizeDocked.cy > 0)
        size.cy = m_sizeDocked.cy;
    return size;
}

CWnd* CSrcDiffDlgBar::GetPane(int row) const
{
    return m_pSplitter != NULL && m_pSplitter->GetSafeHwnd() != NULL ? m_pSplitter->GetPane(row, 0) : NULL;
}

void CSrcDiffDlgBar::LayoutPanes(int cx, int cy)
{
    if (m_pSplitter == NULL || m_pSplitter->GetSafeHwnd() == NULL)
        return;
    m_sizeLaidOut = CSize(cx, cy);
    // The panes' rectangle: room for the gripper when docked, and inside
    // the desktop when the bar grows past it.
    const BOOL floating = IsFloating();
    CRect inner(floating ? 2 : 11, 4, cx - 4 + (floating ? 0 : 1), cy - 2 - (floating ? 0 : 1));
    const int desktopRight = ::GetSystemMetrics(SM_CXSCREEN);
    const int desktopBottom = ::GetSystemMetrics(SM_CYSCREEN);
    if (desktopRight > 0 && cx > desktopRight)
        inner.right = desktopRight + 5;
    if (desktopBottom > 0 && cy > desktopBottom)
        inner.bottom = desktopBottom - 10;
    if (CWnd* pPlace = GetDlgItem(IDC_SRC_DIFF_FRAME))
        pPlace->MoveWindow(inner);
    m_pSplitter->MoveWindow(inner);
    int row0 = 0, row0Min = 0;
    m_pSplitter->GetRowInfo(0, row0, row0Min);
    // The first pane keeps its height while the second has as much room;
    // a bar too low for that shares its height between the two.
    const int room = inner.Height() - m_pSplitter->m_cySplitter;
    if (row0 > room - kMinFirstRow)
        row0 = room / 2;
    m_pSplitter->SetRowInfo(0, std::max(row0, kMinFirstRow), kMinFirstRow);
    m_pSplitter->RecalcLayout();
    if (floating)
        m_sizeFloating = CSize(inner.Width() + 6, inner.Height() + 6);
}

void CSrcDiffDlgBar::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (cx <= 0 || cy <= 0)
        return;
    if (!IsFloating() && m_bChangeDockedSize)
        m_sizeDocked.cy = cy;
    LayoutPanes(cx, cy);
}

BOOL CSrcDiffDlgBar::OnEraseBkgnd(CDC* pDC)
{
    // A bar placed while its frame was hidden learns its size only when
    // it is first drawn.
    CRect client;
    GetClientRect(client);
    if (client.Width() > 0 && client.Height() > 0 && client.Size() != m_sizeLaidOut)
        LayoutPanes(client.Width(), client.Height());
    return CDialogBar::OnEraseBkgnd(pDC);
}

BOOL CSrcDiffDlgBar::PreTranslateMessage(MSG* pMsg)
{
    // Home, End and the arrows move in a focused comparison pane instead
    // of between the bar's controls.
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) {
        switch (pMsg->wParam) {
        case VK_HOME: case VK_END: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
            if (auto* pPane = dynamic_cast<CZoomSourceView*>(CWnd::FromHandlePermanent(::GetFocus()))) {
                if (pPane->GetParent() == m_pSplitter.get()) {
                    pPane->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
                    return TRUE;
                }
            }
            break;
        default:
            break;
        }
    }
    return CDialogBar::PreTranslateMessage(pMsg);
}

void CSrcDiffDlgBar::OnDestroy()
{
    if (IsFloating() && GetParent() != NULL) {
        CRect rect;
        GetParent()->GetWindowRect(rect);
        m_ptFloatPos = rect.TopLeft();
    }
    SavePlacement();
    CControlBar::OnDestroy();
}
