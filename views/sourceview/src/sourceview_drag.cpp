// CSourceView: dragging the selection out of a view, the view's side of a
// drag passing over it, whether the selection or the caret's segment may
// be edited, and bringing the selection into view.
#include "views/sourceview.h"

#include "global_block.h"

#include "afxui/afxole.h"
#include "document/k63substdoc.h"
#include "textcore/zefconv.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// Tested in a segment's m_nFlags by CanEditCurrent and CanEditSelection.
constexpr LONG SEGDATA_LOCKED = 0x10000;

} // namespace

// The caller owns the returned object. NULL means there was nothing to drag, or that no format
// could be stored.
COleDataSource* CSourceView::NewCopyDataSource()
{
    if (IsSelectionEmpty())
        return NULL;
    const CUString text = GetSelectionString();
    const int length = text.GetLength();
    if (length == 0) {
        ::MessageBeep(0);
        return NULL;
    }
    auto source = std::make_unique<COleDataSource>();
    int cached = 0;
    if (HGLOBAL hMem = GlobalBlockOf((const WCHAR*)text, (size_t)(length + 1) * sizeof(WCHAR))) {
        source->CacheGlobalData(CF_UNICODETEXT, hMem);
        cached++;
    }
    const int size = zefWideCharToMultiByte(g_mbcp, 0, text, -1, NULL, 0, NULL, NULL);
    if (size > 0) {
        std::string bytes((size_t)size, '\0');
        zefWideCharToMultiByte(g_mbcp, 0, text, -1, bytes.data(), size, NULL, NULL);
        if (HGLOBAL hMem = GlobalBlockOf(bytes.data(), bytes.size())) {
            source->CacheGlobalData(CF_TEXT, hMem);
            cached++;
        }
    }
    // Only a source with content is released to the caller; an empty one is freed by its
    // unique_ptr.
    return cached != 0 ? source.release() : NULL;
}

DWORD CSourceView::OnDragDrop()
{
    std::unique_ptr<COleDataSource> source(NewCopyDataSource());
    if (!source)
        return DROPEFFECT_NONE;
    // Moving deletes the original, so it is offered only from a translation view whose selected
    // segments are all unlocked.
    const BOOL bMoveAllowed = IsTranView() && CanEditSelection();
    const DWORD allowed = bMoveAllowed ? (DROPEFFECT_COPY | DROPEFFECT_MOVE) : DROPEFFECT_COPY;
    // DoDragDrop returns only when the drag is over, and this view's own drag handlers can run
    // meanwhile and change selection and caret. Both are therefore saved before it starts.
    m_posDragStart = m_posSelStart;
    m_posDragEnd = m_posSelEnd;
    m_nDragStartOffset = m_nSelStart;
    m_nDragEndOffset = m_nSelEnd;
    m_posPrevCaret = m_posCaret;
    m_nPrevCaretOffset = m_nCaretOffset;
    m_bDragSource = TRUE;
    m_bDragVisited = FALSE;
    const DROPEFFECT effect = source->DoDragDrop(allowed);
    // The flag was set before the drag; finding it still set means that no handler of this view
    // took the drop.
    if (m_bDragSource && bMoveAllowed && (effect & DROPEFFECT_MOVE)) {
        // Moved to another place than this view: the text leaves here.
        m_bDragSource = FALSE;
        m_bDragVisited = FALSE;
        // The selection must be back in place first, because CanEditSelection and DeleteSelection
        // both work on it.
        SetSelection(m_posDragStart, m_posDragEnd, m_nDragStartOffset, m_nDragEndOffset);
        if (CanEditSelection())
            DeleteSelection(0, 1);
        if (CK63SubstDoc* pDoc = GetSubstDoc())
            pDoc->MarkUndoLevel();
        ClearSelection(0);
        // The deletion may have removed these items, so the saved positions must not be used
        // again.
        m_posDragStart = m_posDragEnd = NULL;
        m_nDragStartOffset = m_nDragEndOffset = 0;
        m_posPrevCaret = NULL;
        m_nPrevCaretOffset = 0;
    } else if (m_bDragVisited) {
        // The drop target may have moved the caret to show the drop point.
        SetSelection(m_posDragStart, m_posDragEnd, m_nDragStartOffset, m_nDragEndOffset);
        m_posCaret = m_posPrevCaret;
        m_nCaretOffset = m_nPrevCaretOffset;
        OnSetCaret(0);
    }
    m_bDragSource = FALSE;
    return effect;
}

// SelectPoint leaves the text position under the point in m_posCaret and m_nCaretOffset, so asking
// also moves the caret. The answer comes from comparing that position with the selection.
BOOL CSourceView::IsPointInSel(CPoint pt)
{
    SelectPoint(pt, 0, 0, 0);
    if (m_posCaret == NULL || IsSelectionEmpty())
        return FALSE;
    // The tests below rely on the start coming before the end, so the selection's own fields are
    // put in order.
    NormalizeSelection(m_posSelStart, m_posSelEnd, m_nSelStart, m_nSelEnd);
    if (m_posSelStart == NULL)
        return FALSE;
    const POSITION p = m_posCaret;
    const int k = m_nCaretOffset;
    // Within one item both ends count: with 3 to 7 selected, offsets 3 and 7 are inside.
    if (p == m_posSelStart && p == m_posSelEnd)
        return m_nSelStart <= k && k <= m_nSelEnd;
    if (p == m_posSelStart)
        return k >= m_nSelStart;
    CUndoSegList& list = GetSegList();
    POSITION pos = m_posSelStart;
    list.GetNext(pos);
    while (pos != NULL) {
        // The end item is recognised before the caret's, so there the offset decides: with an end
        // offset of 4, offset 3 is inside and 4 is not.
        if (pos == m_posSelEnd)
            return p == m_posSelEnd && k < m_nSelEnd;
        if (pos == p)
            return TRUE;
        list.GetNext(pos);
    }
    return FALSE;
}

DROPEFFECT CSourceView::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // This flag outlives OnDragLeave, unlike m_bDragInside, so OnDragDrop can tell afterwards that
    // the drag passed over its own view.
    m_bDragVisited = TRUE;
    m_bDragInside = TRUE;
    return CView::OnDragEnter(pDataObject, dwKeyState, point);
}

void CSourceView::OnDragLeave()
{
    m_bDragInside = FALSE;
    CView::OnDragLeave();
}

BOOL CSourceView::CanEditCurrent()
{
    if (m_posCaret == NULL)
        return FALSE;
    CUndoSegDataArr* pData = GetSegDataArray();
    const long nSeg = GetSegList().GetAt(m_posCaret).m_nSegNum;
    // A segment without a data entry cannot be locked: with an upper bound of 9, segment 10 is
    // editable.
    if (pData == NULL || nSeg < 0 || nSeg > pData->GetUpperBound())
        return TRUE;
    return (pData->GetAt(nSeg).m_nFlags & SEGDATA_LOCKED) == 0;
}

// One locked segment in the range forbids editing all of it. Without a selection the caret's
// segment decides.
BOOL CSourceView::CanEditSelection()
{
    if (m_posSelStart == NULL || m_posSelEnd == NULL)
        return CanEditCurrent();
    CUndoSegList& list = GetSegList();
    long a = list.GetAt(m_posSelStart).m_nSegNum, b = list.GetAt(m_posSelEnd).m_nSegNum;
    if (a > b)
        std::swap(a, b);
    CUndoSegDataArr* pData = GetSegDataArray();
    if (pData == NULL)
        return TRUE;
    // The range is cut to the existing entries: segments -1 to 2 check 0 to 2, and numbers past
    // the upper bound count as unlocked.
    for (long n = std::max(a, 0L); n <= b && n <= pData->GetUpperBound(); n++)
        if (pData->GetAt(n).m_nFlags & SEGDATA_LOCKED)
            return FALSE;
    return TRUE;
}

// Works only when scrolling by lines, and needs a positive line height for the division below.
void CSourceView::ShowSelection()
{
    if (m_posSelStart == NULL || m_posSelEnd == NULL || !m_bLineScroll || m_nLineHeight <= 0)
        return;
    CRect client;
    GetClientRect(client);
    // Only whole lines count: a height of 205 with lines of 20 gives 10.
    const int visible = client.Height() / m_nLineHeight;
    const int line = GetLineInSeg(m_posSelStart, m_nSelStart);
    if (line == 0 || visible == 0)
        return;
    if (line < m_nFirstLine || line >= m_nFirstLine + visible) {
        m_nFirstLine = line;
        if (CK63SubstDoc* pDoc = GetSubstDoc())
            pDoc->UpdateAllViews(NULL, IsTranView() ? 2 : 1, NULL);
    }
}
