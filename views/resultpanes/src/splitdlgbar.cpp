/*
 * Gives a dialog bar that holds a splitter the sizes it needs docked and floating, and keeps the
 * splitter filling it. The framework asks CalcDynamicLayout for a size, answered from m_sizeDocked
 * or m_sizeFloating, and the resulting resize reaches LayoutPanes through OnSize or, failing that,
 * the first erase. LayoutPanes places the splitter and leaves the division of its rows to
 * SplitPanes. On destruction the last floating position is noted before SavePlacement runs.
 */
#include "views/splitdlgbar.h"

#include "afxui/splitter.h"
#include "resultpanes_ids.h"

IMPLEMENT_DYNAMIC(CSplitDlgBar, CDialogBar)

BEGIN_MESSAGE_MAP(CSplitDlgBar, CDialogBar)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSplitDlgBar::CSplitDlgBar(CPoint ptFloatPos)
    : m_sizeDocked(0, 0), m_sizeFloating(0, 0), m_bChangeDockedSize(FALSE), m_ptFloatPos(ptFloatPos),
      m_sizeLaidOut(0, 0)
{
}

CSplitDlgBar::~CSplitDlgBar() = default;

namespace {

// What a docked bar asks for along its edge: all there is.
constexpr int kFullLength = 32767;

// A stored size that is not one: the template's.
CSize OrDefault(CSize size, CSize fallback)
{
    // Each side is judged alone: (0, 150) with a fallback of (300, 120) gives (300, 150).
    return CSize(size.cx > 0 ? size.cx : fallback.cx, size.cy > 0 ? size.cy : fallback.cy);
}

} // namespace

CSize CSplitDlgBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    if (dwMode & (LM_HORZDOCK | LM_VERTDOCK)) {
        // A horizontally docked bar takes its width from the frame at each query, replacing the
        // stored one: a client width of 900 gives 905.
        if ((dwMode & LM_HORZDOCK) && m_pDockSite != NULL) {
            CRect client;
            m_pDockSite->GetClientRect(client);
            m_sizeDocked.cx = client.Width() + 5;
        }
        const CSize docked = OrDefault(m_sizeDocked, m_sizeDefault);
        if (dwMode & LM_STRETCH)
            return (dwMode & LM_HORZ) ? CSize(kFullLength, docked.cy) : CSize(docked.cx, kFullLength);
        return docked;
    }
    // With LM_MRUWIDTH or no positive length the stored size is returned unchanged. Otherwise
    // nLength is the new height under LM_LENGTHY and the new width without it.
    if (!(dwMode & LM_MRUWIDTH) && nLength > 0) {
        if (dwMode & LM_LENGTHY) {
            m_sizeFloating.cy = nLength;
            if (m_bChangeDockedSize)
                m_sizeDocked.cy = nLength;
        } else {
            m_sizeFloating.cx = nLength;
            if (m_bChangeDockedSize)
                m_sizeDocked.cx = nLength;
        }
    }
    return OrDefault(m_sizeFloating, m_sizeDefault);
}

void CSplitDlgBar::LayoutPanes(int cx, int cy)
{
    CSplitterWnd* pSplitter = Splitter();
    if (pSplitter == NULL || pSplitter->GetSafeHwnd() == NULL)
        return;
    // Remembered so that OnEraseBkgnd can tell whether this size was laid out already.
    m_sizeLaidOut = CSize(cx, cy);
    // The panes' rectangle: room for the gripper when docked, and inside
    // the desktop when the bar grows past it.
    const BOOL floating = IsFloating();
    // A floating client of 520 by 240 gives (2, 4, 516, 238); the same client docked gives (11, 4,
    // 517, 237).
    CRect inner(floating ? 2 : 11, 4, cx - 4 + (floating ? 0 : 1), cy - 2 - (floating ? 0 : 1));
    const int desktopRight = ::GetSystemMetrics(SM_CXSCREEN);
    const int desktopBottom = ::GetSystemMetrics(SM_CYSCREEN);
    if (desktopRight > 0 && cx > desktopRight)
        inner.right = desktopRight + 5;
    if (desktopBottom > 0 && cy > desktopBottom)
        inner.bottom = desktopBottom - 10;
    if (CWnd* pPlace = GetDlgItem(IDC_SRC_DIFF_FRAME))
        pPlace->MoveWindow(inner);
    pSplitter->MoveWindow(inner);
    // The row height has to be set after the splitter has its new rectangle and before
    // RecalcLayout, which applies it to the panes.
    SplitPanes(inner);
    pSplitter->RecalcLayout();
    // The margins taken off above come to 6 each way, so 514 by 234 is stored as 520 by 240 again.
    if (floating)
        m_sizeFloating = CSize(inner.Width() + 6, inner.Height() + 6);
}

void CSplitDlgBar::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // An empty size must not reach the stored docked height or the panes' rectangle.
    if (cx <= 0 || cy <= 0)
        return;
    if (!IsFloating() && m_bChangeDockedSize)
        m_sizeDocked.cy = cy;
    LayoutPanes(cx, cy);
}

BOOL CSplitDlgBar::OnEraseBkgnd(CDC* pDC)
{
    // A bar placed while its frame was hidden learns its size only when
    // it is first drawn.
    CRect client;
    GetClientRect(client);
    // Without the comparison with the last size, each erase would move the panes again.
    if (client.Width() > 0 && client.Height() > 0 && client.Size() != m_sizeLaidOut)
        LayoutPanes(client.Width(), client.Height());
    return CDialogBar::OnEraseBkgnd(pDC);
}

BOOL CSplitDlgBar::PreTranslateMessage(MSG* pMsg)
{
    // Home, End and the arrows move in a focused pane instead of between
    // the bar's controls.
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) {
        switch (pMsg->wParam) {
        case VK_HOME: case VK_END: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
            // A null or foreign focus window yields NULL here, and the key takes the normal path.
            if (auto* pPane = dynamic_cast<CView*>(CWnd::FromHandlePermanent(::GetFocus()))) {
                if (Splitter() != NULL && pPane->GetParent() == Splitter()) {
                    pPane->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
                    // The pane has had the key already; TRUE stops it from being dispatched a
                    // second time.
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

void CSplitDlgBar::OnDestroy()
{
    // The position must be read while the parent window still exists and before SavePlacement
    // writes it.
    if (IsFloating() && GetParent() != NULL) {
        CRect rect;
        GetParent()->GetWindowRect(rect);
        m_ptFloatPos = rect.TopLeft();
    }
    SavePlacement();
    CControlBar::OnDestroy();
}
