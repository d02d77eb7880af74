// CTranView: converting the case or script of the selected translation
// text in place. Only drawable text items change; tags inside the
// selection stay as they are, and the selection keeps covering the
// converted text. The case cycle (F12) replaces its previous step, so that
// repeated presses show the original text in each case in turn and one
// undo brings it back.
#include "views/tranview.h"

#include "document/k63substdoc.h"
#include "textcore/consistency.h"
#include "tranview_case_ids.h"

#include <algorithm>

namespace {

bool IsDrawableText(DWORD flags)
{
    return (flags & 0x20000020) == 0x20;
}

// Converts text[from, to) and gives the change of length.
int ConvertPart(DWORD code, CUString& text, int from, int to, CK63SubstDoc* pDoc)
{
    const int length = text.GetLength();
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    CUString piece = text.Mid(from, to - from);
    const int before = piece.GetLength();
    ::ChangeCase(code, piece, pDoc);
    text = text.Left(from) + piece + text.Mid(to);
    return piece.GetLength() - before;
}

DWORD NextInCycle(DWORD code)
{
    switch (code) {
    case ID_FORMAT_CASE_LOWER: return ID_FORMAT_CASE_UPPER;
    case ID_FORMAT_CASE_UPPER: return ID_FORMAT_CASE_TITLE;
    case ID_FORMAT_CASE_TITLE: return ID_FORMAT_CASE_TOGGLE;
    default: return ID_FORMAT_CASE_LOWER;
    }
}

} // namespace

void CTranView::ChangeCase(DWORD code)
{
    if (!CanEditSelection()) {
        ::MessageBeep(0);
        return;
    }
    m_dwLastCase = code;
    // Only the cycle itself keeps the cycle going.
    m_nCycleUndoSize = -1;
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (IsSelectionEmpty() || pDoc == NULL)
        return;
    InvertSelection(1);
    NormalizeSelection(m_posSelStart, m_posSelEnd, m_nSelStart, m_nSelEnd);
    CUndoSegList& list = GetUndoSegList();
    long nLastSeg = -1;
    for (POSITION pos = m_posSelStart; pos != NULL;) {
        const POSITION here = pos;
        const CSegment& peek = list.GetNext(pos);
        if (IsDrawableText(peek.m_dwFlags)) {
            CSegment& item = list.WriteGetAt(here);
            if (item.m_nSegNum != nLastSeg) {
                pDoc->ClearCompletedFlag(item.m_nSegNum);
                nLastSeg = item.m_nSegNum;
            }
            CUString& text = item.m_strText;
            const bool isStart = here == m_posSelStart, isEnd = here == m_posSelEnd;
            const int length = text.GetLength();
            if (isStart && isEnd && m_nSelStart > 0 && m_nSelEnd < length)
                m_nSelEnd += ConvertPart(code, text, m_nSelStart, m_nSelEnd, pDoc);
            else if (isStart && m_nSelStart > 0) {
                const int delta = ConvertPart(code, text, m_nSelStart, length, pDoc);
                if (isEnd)
                    m_nSelEnd += delta;
            } else if (isEnd && m_nSelEnd < length)
                m_nSelEnd += ConvertPart(code, text, 0, m_nSelEnd, pDoc);
            else {
                const int delta = ConvertPart(code, text, 0, length, pDoc);
                if (isEnd)
                    m_nSelEnd += delta;
            }
        }
        if (here == m_posSelEnd)
            break;
    }
    OnUpdate(this, 0, NULL);
    pDoc->SetModifiedFlag(TRUE);
    InvertSelection(0);
    OnSetCaret(0);
    ConsistencyCheck(list);
    pDoc->MarkUndoLevel();
}

void CTranView::OnFormatCase(UINT nID)
{
    ChangeCase(nID);
}

void CTranView::OnFormatCaseCycle()
{
    if (!CanEditSelection()) {
        ::MessageBeep(0);
        return;
    }
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return;
    const bool sameSelection = m_posSelStart == m_posCycleSelStart && m_posSelEnd == m_posCycleSelEnd &&
                               m_nSelStart == m_nCycleSelStart && m_nSelEnd == m_nCycleSelEnd;
    // The cycle goes on only while the previous step is the newest change
    // of the document: anything done or undone since ends it.
    const bool cycling = m_nCycleUndoSize >= 0 && m_nCycleUndoSize == pDoc->GetUndoBufferSize() && !pDoc->CanRedo();
    if (!cycling || !sameSelection)
        m_dwLastCase = (DWORD)-1;
    if (m_dwLastCase != (DWORD)-1 && cycling) {
        // The previous step goes; this one converts the text as it was.
        pDoc->Undo();
        SetSelection(m_posCycleSelStart, m_posCycleSelEnd, m_nCycleSelStart, m_nCycleSelEnd);
        m_posCaret = m_posCycleCaret;
        m_nCaretOffset = m_nCycleCaret;
    }
    m_posCycleSelStart = m_posSelStart;
    m_posCycleSelEnd = m_posSelEnd;
    m_nCycleSelStart = m_nSelStart;
    m_nCycleSelEnd = m_nSelEnd;
    m_posCycleCaret = m_posCaret;
    m_nCycleCaret = m_nCaretOffset;
    ChangeCase(NextInCycle(m_dwLastCase));
    m_nCycleUndoSize = pDoc->GetUndoBufferSize();
}

void CTranView::OnUpdateFormatCase(CCmdUI* pCmdUI, UINT)
{
    pCmdUI->Enable(!IsSelectionEmpty() && CanEditSelection());
}

void CTranView::OnUpdateFormatCaseAutoMatch(CCmdUI* pCmdUI)
{
    if (GetSubstDoc() == NULL)
        return;
    pCmdUI->Enable(!IsSelectionEmpty() && CanEditSelection());
}
