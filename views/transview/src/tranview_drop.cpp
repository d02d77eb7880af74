// CTranView: the drop side of drag and drop. Text dragged from anywhere is
// inserted at the drop point; text dragged within the view is moved (or,
// with Ctrl, copied). Every successful drop is one undo level.
#include "views/tranview.h"

#include "afxui/afxole.h"
#include "document/k63substdoc.h"
#include "textcore/ustring.h"

#include <string>

namespace {

// Takes text dropped on the translation and puts it in at the caret. While a drag is over the
// view, OnDragOver moves the caret with the mouse and answers with the effect the keys ask for;
// OnDrop places the caret a last time and passes on to DoPasteDataObject. That reads the text and
// either inserts it or, for a move begun in this view, calls MoveDDSelection. m_bDragSource tells
// the two kinds of drag apart and also decides which method closes the undo level.
bool OffersText(COleDataObject* pDataObject)
{
    return pDataObject->IsDataAvailable(CF_UNICODETEXT) || pDataObject->IsDataAvailable(CF_TEXT);
}

// The dropped text: Unicode when offered and readable, else the plain
// text in the view's code page; a block that cannot be read is freed and
// the other format tried.
CUString DroppedText(COleDataObject* pDataObject, UINT codePage)
{
    if (pDataObject->IsDataAvailable(CF_UNICODETEXT)) {
        if (HGLOBAL hMem = pDataObject->GetGlobalData(CF_UNICODETEXT)) {
            const auto* p = static_cast<const WCHAR*>(GlobalLock(hMem));
            CUString text;
            if (p != NULL) {
                // The block may come from another program: never past its end.
                const size_t max = GlobalSize(hMem) / sizeof(WCHAR);
                size_t n = 0;
                while (n < max && p[n] != 0)
                    n++;
                text = CUString(p, (int)n);
                GlobalUnlock(hMem);
            }
            GlobalFree(hMem);
            // Once the block could be locked its text is final, even if empty; only a failed lock
            // goes on to the plain text.
            if (p != NULL)
                return text;
        }
    }
    if (pDataObject->IsDataAvailable(CF_TEXT)) {
        if (HGLOBAL hMem = pDataObject->GetGlobalData(CF_TEXT)) {
            const auto* p = static_cast<const char*>(GlobalLock(hMem));
            CUString text;
            if (p != NULL) {
                const size_t max = GlobalSize(hMem);
                size_t n = 0;
                while (n < max && p[n] != 0)
                    n++;
                // The conversion to CUString depends on the global code page, so it is switched
                // for this one statement and put back. The copy into a std::string supplies the
                // terminator that the block may lack.
                const UINT saved = g_mbcp;
                g_mbcp = codePage;
                text = CUString(std::string(p, n).c_str());
                g_mbcp = saved;
                GlobalUnlock(hMem);
            }
            GlobalFree(hMem);
            return text;
        }
    }
    return CUString();
}

} // namespace

DROPEFFECT CTranView::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    m_bDragInside = TRUE;
    SetAutoScrollTimer(point, 1);
    return CSourceView::OnDragEnter(pDataObject, dwKeyState, point);
}

DROPEFFECT CTranView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // Set before the format is tested, so it records a drag over the view even when nothing usable
    // is offered.
    m_bDragVisited = TRUE;
    if (!OffersText(pDataObject))
        return DROPEFFECT_NONE;
    SelectPoint(point, 1, 0, 0);
    SetAutoScrollTimer(point, 1);
    // The caret follows the mouse though the view may not have the focus.
    const BOOL bHadFocus = m_bHasFocus;
    m_bHasFocus = TRUE;
    OnSetCaret(0);
    m_bHasFocus = bHadFocus;
    // Asked only after SelectPoint has put the caret under the mouse, so the answer can change as
    // the drag moves on.
    if (!CanEditCurrent())
        return DROPEFFECT_NONE;
    const bool ctrl = (dwKeyState & MK_CONTROL) != 0;
    const bool shift = (dwKeyState & MK_SHIFT) != 0;
    // No key means move and Ctrl means copy; Ctrl and Shift together are refused.
    if (ctrl && shift)
        return DROPEFFECT_NONE;
    return ctrl ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CTranView::OnDragLeave()
{
    m_bDragInside = FALSE;
    SetAutoScrollTimer(CPoint(0, 0), 0);
    CSourceView::OnDragLeave();
}

BOOL CTranView::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    SetAutoScrollTimer(CPoint(0, 0), 0);
    m_bDragInside = FALSE;
    if (!OffersText(pDataObject))
        return FALSE;
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetFocus();
    // The caret is placed again from the drop point itself, because DoPasteDataObject works from
    // the caret and not from a point.
    SelectPoint(point, 1, 0, 0);
    const BOOL bDone = DoPasteDataObject(pDataObject, dropEffect);
    // A copy within the view: the drag source closes nothing.
    if (bDone && m_bDragSource && dropEffect != DROPEFFECT_MOVE)
        if (CK63SubstDoc* pDoc = GetSubstDoc())
            pDoc->MarkUndoLevel();
    return bDone;
}

BOOL CTranView::DoPasteDataObject(COleDataObject* pDataObject, DWORD dropEffect)
{
    if (!CanEditCurrent()) {
        ::MessageBeep(0);
        return FALSE;
    }
    if (m_posCaret == NULL)
        return FALSE;
    InvertSelection(1);
    CUString text = DroppedText(pDataObject, GetCodePage());
    if (text.IsEmpty()) {
        ::MessageBeep(0);
        return FALSE;
    }
    // The old selection is dropped so that the insertion replaces nothing. For a move,
    // MoveDDSelection sets it again from the saved start of the drag.
    m_posSelStart = m_posSelEnd = NULL;
    // ReplaceSelection takes a writable pointer, so it gets a copy and not the string's own
    // characters.
    std::u16string buffer(reinterpret_cast<const char16_t*>((const WCHAR*)text), (size_t)text.GetLength());
    if (m_bDragSource && dropEffect == DROPEFFECT_MOVE) {
        MoveDDSelection(reinterpret_cast<const WCHAR*>(buffer.c_str()));
        // Cleared so that the test further down closes the undo level for a move. A copy within
        // the view leaves the flag set, and OnDrop closes the level; a drop from elsewhere arrives
        // with it clear. Each case is thus closed once.
        m_bDragSource = FALSE;
    } else {
        ReplaceSelection(reinterpret_cast<WCHAR*>(buffer.data()), 0);
    }
    CK63SubstDoc* pDoc = GetSubstDoc();
    OnUpdate(this, 0, NULL);
    if (pDoc != NULL)
        pDoc->SetModifiedFlag(TRUE);
    if (m_posCaret != NULL)
        m_ptCaret = GetTextPos(m_posCaret, m_nCaretOffset, 0);
    OnSetCaret(1);
    if (!m_bDragSource && pDoc != NULL)
        pDoc->MarkUndoLevel();
    m_ptSelStart = m_ptSelEnd = CPoint(0, 0);
    m_posSelStart = m_posSelEnd = NULL;
    m_nSelStart = m_nSelEnd = 0;
    return TRUE;
}

// Deletes the dragged text and inserts pText at the caret. The caret was set before the deletion,
// so its offset is corrected by the characters removed in front of it in the same item; a drop
// inside the dragged text returns with nothing changed.
void CTranView::MoveDDSelection(const WCHAR* pText)
{
    if (m_posCaret == NULL)
        return;
    m_posSelStart = m_posDragStart;
    m_posSelEnd = m_posDragEnd;
    m_nSelStart = m_nDragStartOffset;
    m_nSelEnd = m_nDragEndOffset;
    // A selection may have been dragged out backwards; the comparisons below need its start before
    // its end.
    NormalizeSelection(m_posSelStart, m_posSelEnd, m_nSelStart, m_nSelEnd);
    const POSITION caret = m_posCaret;
    const int at = m_nCaretOffset;
    int shift = 0;
    if (caret == m_posSelStart && caret == m_posSelEnd) {
        if (at >= m_nSelStart && at <= m_nSelEnd)
            return; // onto itself
        // With 2 to 5 selected and the caret at 8, three characters go in front of it, so it ends
        // up at 5.
        if (at > m_nSelEnd)
            shift = -(m_nSelEnd - m_nSelStart);
    } else if (caret == m_posSelStart) {
        if (at >= m_nSelStart)
            return;
    } else if (caret == m_posSelEnd) {
        if (at <= m_nSelEnd)
            return;
        // The selection began in an earlier item, so this one loses everything up to the
        // selection's end: with an end of 4, a caret at 10 moves to 6.
        shift = -m_nSelEnd;
    } else if (m_posSelStart != NULL && m_posSelEnd != NULL) {
        CUndoSegList& list = GetSegList();
        // Both end items were dealt with above, so the walk starts after the first and looks for
        // the caret only in the items between.
        POSITION pos = m_posSelStart;
        list.GetNext(pos);
        while (pos != NULL && pos != m_posSelEnd) {
            if (pos == caret)
                return;
            list.GetNext(pos);
        }
    }
    m_bDragVisited = FALSE;
    if (CanEditSelection())
        DeleteSelection(0, 0);
    else
        ::MessageBeep(0);
    // The deletion works on the selection and may leave the caret there, so the drop point is put
    // back. Its item still has text, because the returns above rule out a caret within the deleted
    // range.
    m_posCaret = caret;
    m_nCaretOffset = at + shift;
    std::u16string buffer(reinterpret_cast<const char16_t*>(pText));
    if (CanEditCurrent())
        ReplaceSelection(reinterpret_cast<WCHAR*>(buffer.data()), 0);
    else
        ::MessageBeep(0);
}
