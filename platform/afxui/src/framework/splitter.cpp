// CSplitterWnd: panes in rows and columns and the bars between them.
#include "afxui/afxmsg.h"
#include "afxui/afxres.h"
#include "afxui/splitter.h"

#include <algorithm>

// Divides a window into a grid of child panes separated by bars that can be dragged. Panes are
// found through their control IDs, which encode row and column, while m_rows and m_cols hold the
// minimum, ideal and current sizes. Changes to the ideal sizes take effect in RecalcLayout, which
// computes the current sizes and moves the panes; painting and hit testing then work from those
// current sizes. CreateStatic makes a fixed grid to be filled with CreateView, whereas Create
// starts with one pane and remembers a view class for SplitRow and SplitColumn.
IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

// Panes are numbered by row and column, sixteen to a row.
constexpr int kPanesPerRow = 16;

// Lays out sizes along one direction: every part but the last takes its
// ideal size (or what is left), the last the rest; parts below their
// minimum collapse to nothing.
void LayoutParts(std::vector<int>& sizes, const std::vector<int>& ideal, const std::vector<int>& minimum,
                 int total, int bar)
{
    // With a total of 306, a bar of 6 and an ideal of 100 for the first of two parts, 300 is left
    // to share and the result is 100 and 200. If the first part's ideal were 10 with a minimum of
    // 20, it would get 0 and the last part 300.
    const size_t count = ideal.size();
    sizes.assign(count, 0);
    int left = total - bar * (int)(count - 1);
    for (size_t i = 0; i < count; i++) {
        // The last part ignores both its ideal and its minimum, so the parts fill the space that
        // remains.
        int size = i + 1 == count ? left : std::min(ideal[i], left);
        if (size < minimum[i] && i + 1 < count)
            size = 0;
        // A window smaller than its bars makes the remainder negative; both limits keep sizes at
        // zero or more.
        sizes[i] = std::max(size, 0);
        left = std::max(left - sizes[i], 0);
    }
}

// Where the bar after part `index` begins.
template <class Info>
int BarStart(const std::vector<Info>& parts, int index, int bar)
{
    // Each earlier part counts with its following bar. For sizes 100 and 80 and a bar of 6, index
    // 0 gives 100 and index 1 gives 186.
    int start = 0;
    for (int i = 0; i < index; i++)
        start += parts[(size_t)i].nCurSize + bar;
    return start + parts[(size_t)index].nCurSize;
}

} // namespace

CSplitterWnd::CSplitterWnd()
    : m_cxSplitter(6), m_cySplitter(6), m_nMaxRows(0), m_nMaxCols(0), m_bHasHScroll(FALSE), m_bHasVScroll(FALSE),
      m_pDynamicViewClass(NULL), m_nTracking(0), m_nTrackOffset(0)
{
}

CSplitterWnd::~CSplitterWnd() = default;

void CSplitterWnd::PostNcDestroy()
{
    // Splitters are usually members of their frame; the frame deletes them.
}

// Neither count may exceed sixteen: a larger column number would run into the IDs of the next row.
// The size entries are filled before the window is created, so that a layout started by OnSize
// finds them.
BOOL CSplitterWnd::CreateCommon(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    if (nRows < 1 || nCols < 1 || nRows > kPanesPerRow || nCols > kPanesPerRow)
        return FALSE;
    m_rows.assign((size_t)nRows, CRowColInfo{0, 0, 0});
    m_cols.assign((size_t)nCols, CRowColInfo{0, 0, 0});
    CRect rect;
    pParentWnd->GetClientRect(&rect);
    return CWnd::Create(NULL, NULL, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    m_nMaxRows = nRows;
    m_nMaxCols = nCols;
    return CreateCommon(pParentWnd, nRows, nCols, dwStyle, nID);
}

// Limits a dynamic splitter to two rows and two columns. The maximum counts only bound later
// splits; the grid itself begins as one cell.
BOOL CSplitterWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                          DWORD dwStyle, UINT nID)
{
    if (pContext == NULL || pContext->m_pNewViewClass == NULL || nMaxRows < 1 || nMaxCols < 1 || nMaxRows > 2 ||
        nMaxCols > 2)
        return FALSE;
    m_nMaxRows = nMaxRows;
    m_nMaxCols = nMaxCols;
    m_pDynamicViewClass = pContext->m_pNewViewClass;
    if (!CreateCommon(pParentWnd, 1, 1, dwStyle, nID))
        return FALSE;
    m_rows[0].nMinSize = sizeMin.cy;
    m_cols[0].nMinSize = sizeMin.cx;
    return CreateView(0, 0, m_pDynamicViewClass, CSize(0, 0), pContext);
}

int CSplitterWnd::IdFromRowCol(int row, int col) const
{
    // Row 1, column 2 gives an offset of 1 * 16 + 2 = 18 from AFX_IDW_PANE_FIRST.
    return AFX_IDW_PANE_FIRST + row * kPanesPerRow + col;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    return GetDlgItem(IdFromRowCol(row, col));
}

// Reverses IdFromRowCol: an offset of 18 is row 1, column 2. Children whose ID lies outside the
// present grid are not panes, and the outputs are written only on success. Either pointer may be
// NULL.
BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol)
{
    if (pWnd == NULL || pWnd->GetParent() != this)
        return FALSE;
    const int id = pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    if (id < 0 || id / kPanesPerRow >= GetRowCount() || id % kPanesPerRow >= GetColumnCount())
        return FALSE;
    if (pRow != NULL)
        *pRow = id / kPanesPerRow;
    if (pCol != NULL)
        *pCol = id % kPanesPerRow;
    return TRUE;
}

// The cell must exist in the grid and be empty. The requested size is stored as the ideal size of
// the whole row and column, so a later pane in the same row or column replaces the earlier value.
BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount() || GetPane(row, col) != NULL)
        return FALSE;
    m_rows[(size_t)row].nIdealSize = sizeInit.cy;
    m_cols[(size_t)col].nIdealSize = sizeInit.cx;
    auto* pWnd = static_cast<CWnd*>(pViewClass->CreateObject());
    if (pWnd == NULL)
        return FALSE;
    if (!pWnd->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                      (UINT)IdFromRowCol(row, col), pContext))
        return FALSE; // the view deleted itself
    RecalcLayout();
    return TRUE;
}

// Destroys the pane but leaves its row and column in place, without a new layout; DeleteRow and
// DeleteColumn remove the entry afterwards.
void CSplitterWnd::DeleteView(int row, int col)
{
    CWnd* pPane = GetPane(row, col);
    if (pPane == NULL)
        return;
    CFrameWnd* pFrame = GetParentFrame();
    // The active view is changed before the window is destroyed, so the frame isn't left pointing
    // at a destroyed view. If no other pane holds a view, NULL is passed.
    if (pFrame != NULL && pFrame->GetActiveView() == pPane) {
        // Another pane becomes the active one.
        CView* pNext = NULL;
        for (int r = 0; r < GetRowCount() && pNext == NULL; r++)
            for (int c = 0; c < GetColumnCount() && pNext == NULL; c++)
                if (r != row || c != col)
                    pNext = dynamic_cast<CView*>(GetPane(r, c));
        pFrame->SetActiveView(pNext);
    }
    pPane->DestroyWindow();
}

// An index outside the grid throws std::out_of_range through at(), as it does in the three
// accessors below.
void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    cyCur = m_rows.at((size_t)row).nCurSize;
    cyMin = m_rows.at((size_t)row).nMinSize;
}

// Only records the wishes; the panes keep their places until RecalcLayout runs.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    m_rows.at((size_t)row).nIdealSize = cyIdeal;
    m_rows.at((size_t)row).nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    cxCur = m_cols.at((size_t)col).nCurSize;
    cxMin = m_cols.at((size_t)col).nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    m_cols.at((size_t)col).nIdealSize = cxIdeal;
    m_cols.at((size_t)col).nMinSize = cxMin;
}

// The frame's active view may belong to some other window, so it counts only if IsChildPane
// accepts it. Otherwise the result is NULL and the outputs are untouched.
CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol)
{
    CFrameWnd* pFrame = GetParentFrame();
    CWnd* pView = pFrame != NULL ? pFrame->GetActiveView() : NULL;
    return IsChildPane(pView, pRow, pCol) ? pView : NULL;
}

// A non-NULL pWnd takes precedence, and row and col are then ignored. Views are activated through
// the frame; a pane that isn't a view just gets the focus.
void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd)
{
    CWnd* pPane = pWnd != NULL ? pWnd : GetPane(row, col);
    CFrameWnd* pFrame = GetParentFrame();
    if (auto* pView = dynamic_cast<CView*>(pPane); pView != NULL && pFrame != NULL)
        pFrame->SetActiveView(pView);
    else if (pPane != NULL)
        pPane->SetFocus();
}

void CSplitterWnd::RecalcLayout()
{
    // Sizes may be set before the window exists; they are picked up by the first layout after it
    // does.
    if (m_hWnd == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    std::vector<int> heights, widths;
    std::vector<int> ideal, minimum;
    for (const CRowColInfo& info : m_rows) {
        ideal.push_back(info.nIdealSize);
        minimum.push_back(info.nMinSize);
    }
    LayoutParts(heights, ideal, minimum, client.Height(), m_cySplitter);
    ideal.clear();
    minimum.clear();
    for (const CRowColInfo& info : m_cols) {
        ideal.push_back(info.nIdealSize);
        minimum.push_back(info.nMinSize);
    }
    LayoutParts(widths, ideal, minimum, client.Width(), m_cxSplitter);
    int y = 0;
    for (int row = 0; row < GetRowCount(); row++) {
        m_rows[(size_t)row].nCurSize = heights[(size_t)row];
        int x = 0;
        for (int col = 0; col < GetColumnCount(); col++) {
            m_cols[(size_t)col].nCurSize = widths[(size_t)col];
            // A cell without a pane keeps its space, so a static grid can be filled in any order.
            // A collapsed pane stays alive at zero size.
            if (CWnd* pPane = GetPane(row, col))
                pPane->MoveWindow(x, y, widths[(size_t)col], heights[(size_t)row]);
            x += widths[(size_t)col] + m_cxSplitter;
        }
        y += heights[(size_t)row] + m_cySplitter;
    }
    // The bars are drawn by this window itself, so they have to be repainted at their new places.
    Invalidate();
}

BOOL CSplitterWnd::SplitRow(int cyBefore)
{
    // A static splitter has no view class and is refused here, as is a grid already at its
    // maximum.
    if (m_pDynamicViewClass == NULL || GetRowCount() >= m_nMaxRows)
        return FALSE;
    CView* pFirst = dynamic_cast<CView*>(GetPane(0, 0));
    CCreateContext context;
    context.m_pNewViewClass = m_pDynamicViewClass;
    // The new views are given the document of the top left pane, so they can show the same data.
    context.m_pCurrentDoc = pFirst != NULL ? pFirst->GetDocument() : NULL;
    context.m_pLastView = pFirst;
    context.m_pCurrentFrame = GetParentFrame();
    m_rows[0].nIdealSize = cyBefore;
    // The entry must be added before the panes are made, because CreateView rejects a row outside
    // the grid.
    m_rows.push_back(CRowColInfo{m_rows[0].nMinSize, 0, 0});
    const int row = GetRowCount() - 1;
    for (int col = 0; col < GetColumnCount(); col++) {
        if (!CreateView(row, col, m_pDynamicViewClass, CSize(0, 0), &context)) {
            // Undoes a partial split: if the pane in column 1 fails, the one already made in
            // column 0 is destroyed before the row entry is dropped.
            for (int c = 0; c < col; c++)
                DeleteView(row, c);
            m_rows.pop_back();
            RecalcLayout();
            return FALSE;
        }
    }
    m_rows[0].nIdealSize = cyBefore;
    RecalcLayout();
    if (CView* pNew = dynamic_cast<CView*>(GetPane(row, 0)))
        pNew->OnInitialUpdate();
    return TRUE;
}

BOOL CSplitterWnd::SplitColumn(int cxBefore)
{
    if (m_pDynamicViewClass == NULL || GetColumnCount() >= m_nMaxCols)
        return FALSE;
    CView* pFirst = dynamic_cast<CView*>(GetPane(0, 0));
    CCreateContext context;
    context.m_pNewViewClass = m_pDynamicViewClass;
    context.m_pCurrentDoc = pFirst != NULL ? pFirst->GetDocument() : NULL;
    context.m_pLastView = pFirst;
    context.m_pCurrentFrame = GetParentFrame();
    // The new column inherits the minimum width of the first, so it collapses under the same rule
    // when it is not the last.
    m_cols.push_back(CRowColInfo{m_cols[0].nMinSize, 0, 0});
    const int col = GetColumnCount() - 1;
    for (int row = 0; row < GetRowCount(); row++) {
        if (!CreateView(row, col, m_pDynamicViewClass, CSize(0, 0), &context)) {
            for (int r = 0; r < row; r++)
                DeleteView(r, col);
            m_cols.pop_back();
            RecalcLayout();
            return FALSE;
        }
    }
    // Only the first column gets a wanted width; the new one is last and takes what is left after
    // the bar.
    m_cols[0].nIdealSize = cxBefore;
    RecalcLayout();
    // The first update comes after the layout, when the view already has its size.
    if (CView* pNew = dynamic_cast<CView*>(GetPane(0, col)))
        pNew->OnInitialUpdate();
    return TRUE;
}

// The last remaining row can't be deleted. If the active view is in this row, DeleteView may pass
// activation to a neighbour in the same row, which passes it on when its own turn comes.
void CSplitterWnd::DeleteRow(int rowDelete)
{
    if (GetRowCount() < 2 || rowDelete < 0 || rowDelete >= GetRowCount())
        return;
    for (int col = 0; col < GetColumnCount(); col++)
        DeleteView(rowDelete, col);
    // Panes below move up one row.
    for (int row = rowDelete + 1; row < GetRowCount(); row++)
        for (int col = 0; col < GetColumnCount(); col++)
            if (CWnd* pPane = GetPane(row, col))
                pPane->SetDlgCtrlID(IdFromRowCol(row - 1, col));
    // Removed only now, because the loops above still need the old row count to reach the panes
    // below.
    m_rows.erase(m_rows.begin() + rowDelete);
    RecalcLayout();
}

void CSplitterWnd::DeleteColumn(int colDelete)
{
    if (GetColumnCount() < 2 || colDelete < 0 || colDelete >= GetColumnCount())
        return;
    for (int row = 0; row < GetRowCount(); row++)
        DeleteView(row, colDelete);
    // Moves the later panes one column left. Going from left to right, each takes an ID that has
    // just been freed, so two panes never share one and GetPane stays unambiguous.
    for (int row = 0; row < GetRowCount(); row++)
        for (int col = colDelete + 1; col < GetColumnCount(); col++)
            if (CWnd* pPane = GetPane(row, col))
                pPane->SetDlgCtrlID(IdFromRowCol(row, col - 1));
    m_cols.erase(m_cols.begin() + colDelete);
    RecalcLayout();
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

// Draws a bar after every row and column except the last. Column bars are painted second and so
// appear on top where the two cross.
void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    int y = 0;
    for (int row = 0; row + 1 < GetRowCount(); row++) {
        y += m_rows[(size_t)row].nCurSize;
        dc.FillSolidRect(0, y, client.Width(), m_cySplitter, face);
        dc.Draw3dRect(0, y, client.Width(), m_cySplitter, light, shadow);
        y += m_cySplitter;
    }
    int x = 0;
    for (int col = 0; col + 1 < GetColumnCount(); col++) {
        x += m_cols[(size_t)col].nCurSize;
        dc.FillSolidRect(x, 0, m_cxSplitter, client.Height(), face);
        dc.Draw3dRect(x, 0, m_cxSplitter, client.Height(), light, shadow);
        x += m_cxSplitter;
    }
}

// The sign carries the direction: 1 is the bar below row 0, -1 the bar right of column 0, and 0
// means no bar. Rows are tested first, so a press where bars cross drags the row bar.
int CSplitterWnd::HitTestBar(CPoint point) const
{
    int y = 0;
    for (int row = 0; row + 1 < GetRowCount(); row++) {
        y += m_rows[(size_t)row].nCurSize;
        if (point.y >= y && point.y < y + m_cySplitter)
            return 1 + row;
        y += m_cySplitter;
    }
    int x = 0;
    for (int col = 0; col + 1 < GetColumnCount(); col++) {
        x += m_cols[(size_t)col].nCurSize;
        if (point.x >= x && point.x < x + m_cxSplitter)
            return -(1 + col);
        x += m_cxSplitter;
    }
    return 0;
}

void CSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_nTracking = HitTestBar(point);
    if (m_nTracking == 0) {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    // Remembers where inside the bar the press landed, so the bar doesn't jump to the mouse. A
    // press at 103 on a bar beginning at 100 stores 3.
    m_nTrackOffset = m_nTracking > 0 ? point.y - BarStart(m_rows, m_nTracking - 1, m_cySplitter)
                                     : point.x - BarStart(m_cols, -m_nTracking - 1, m_cxSplitter);
    SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // Without the capture a move is no longer part of the drag and gets the default handling.
    if (m_nTracking == 0 || GetCapture() != this) {
        CWnd::OnMouseMove(nFlags, point);
        return;
    }
    // The bar follows the mouse: the part before it takes the new size.
    if (m_nTracking > 0) {
        const int row = m_nTracking - 1;
        // Subtracting the row's own size gives the place where the row begins. Dragging from 103
        // to 153 with an offset of 3 and a start of 0 makes the ideal height 150. Rows above are
        // laid out first, so their sizes don't change during the drag.
        const int start = BarStart(m_rows, row, m_cySplitter) - m_rows[(size_t)row].nCurSize;
        m_rows[(size_t)row].nIdealSize = std::max(point.y - m_nTrackOffset - start, 0);
    } else {
        const int col = -m_nTracking - 1;
        const int start = BarStart(m_cols, col, m_cxSplitter) - m_cols[(size_t)col].nCurSize;
        m_cols[(size_t)col].nIdealSize = std::max(point.x - m_nTrackOffset - start, 0);
    }
    // Each move lays out the panes at once, and the resulting current sizes are the base for the
    // next move.
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_nTracking == 0) {
        CWnd::OnLButtonUp(nFlags, point);
        return;
    }
    // Applies the release point as a last move; this must come before m_nTracking is cleared and
    // the capture released, since OnMouseMove checks both.
    OnMouseMove(nFlags, point);
    m_nTracking = 0;
    ::ReleaseCapture();
}
