// CTranView: placing the caret keeps the editor in step with the segment
// the translator is in: the memory pane forgets the hits of a segment left
// behind, and entering a segment that still needs a translation looks it
// up in the memory, at once or after the document's delay.
#include "views/tranview.h"

#include "document/k63substdoc.h"
#include "textcore/segflags.h"

#include <algorithm>

namespace {

// The memory pane's bit in update hints.
constexpr LPARAM HINT_MEMORY_PANE = 0x40;

} // namespace

// Both ends must be set and must differ. Ends in the same segment at offsets 4 and 4 are just a
// caret; 4 and 9 are a selection.
BOOL CTranView::HasSelection() const
{
    return m_posSelStart != NULL && m_posSelEnd != NULL
        && !(m_posSelStart == m_posSelEnd && m_nSelStart == m_nSelEnd);
}

// Brings each offset into 0 to the length of its segment's text: offset 9 in a text of 5
// characters becomes 5. An offset whose position is NULL is left as it is.
void CTranView::ClampToText()
{
    CUndoSegList& list = GetSegList();
    auto clamp = [&](POSITION pos, int& offset) {
        if (pos != NULL)
            offset = std::clamp(offset, 0, list.GetAt(pos).m_strText.GetLength());
    };
    clamp(m_posCaret, m_nCaretOffset);
    clamp(m_posSelStart, m_nSelStart);
    clamp(m_posSelEnd, m_nSelEnd);
}

// Stops a waiting lookup and forgets the last segment looked up, so the next caret placement
// counts as entering a segment anew.
void CTranView::OnDelete()
{
    CSourceView::OnDelete();
    if (m_nLookupTimer != 0 && GetSafeHwnd() != NULL)
        KillTimer(m_nLookupTimer);
    m_nLookupTimer = 0;
    m_nLastLookupSeg = -1;
    m_strPendingInput.Empty();
}

// Offsets are clamped before the base class places the caret, and the composition window is moved
// after it, since it takes its place from the caret.
void CTranView::OnSetCaret(int bCancelIME)
{
    ClampToText();
    CSourceView::OnSetCaret(bCancelIME);
    SetIMECompFormPos();
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return;
    SetFormatButtons();
    const long nSeg = m_posCaret != NULL ? GetSegList().GetAt(m_posCaret).m_nSegNum : -1;
    if (!m_bDragInside)
        ForgetHitsOfOtherSegment(nSeg);
    // m_nLastLookupSeg keeps caret moves inside one segment from repeating the lookup. During a
    // drag or with a selection it is not updated, so the lookup can still happen at a later
    // placement.
    if (m_bDragInside || !pDoc->m_bAutoTMLookupEnabled || nSeg == -1 || nSeg == m_nLastLookupSeg || HasSelection())
        return;
    // A delay still running belongs to the segment just left.
    if (m_nLookupTimer != 0) {
        KillTimer(m_nLookupTimer);
        m_nLookupTimer = 0;
    }
    m_nLastLookupSeg = nSeg;
    RunAutoLookup(nSeg, FALSE);
}

// -1 in m_nTMHitSeg means no hits are held. A caret without a segment passes -1 as nSeg, which
// drops the hits of any segment. The caller has checked the document.
void CTranView::ForgetHitsOfOtherSegment(long nSeg)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc->m_nTMHitSeg == -1 || pDoc->m_nTMHitSeg == nSeg)
        return;
    pDoc->m_TMHitList.RemoveAll();
    pDoc->RemoveTmSelections();
    pDoc->m_TMHitArr.RemoveAll();
    pDoc->m_nTMHitSeg = -1;
    pDoc->SetPasteOptionMenu(0);
    pDoc->EnableMTOptionMenu(0);
    pDoc->UpdateAllViews(this, HINT_MEMORY_PANE, NULL);
}

// Runs up to twice for one segment: with bDelayed FALSE it may only start the timer, and OnTimer
// then calls it with TRUE to do the lookup.
void CTranView::RunAutoLookup(long nSeg, BOOL bDelayed)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (nSeg < 0 || nSeg > pDoc->m_SegDataArr.GetUpperBound())
        return;
    const CSegData& data = pDoc->m_SegDataArr.ElementAt((int)nSeg);
    const bool propagated = (data.m_nFlags & SD_PROPAGATED) != 0;
    // Confirmed segments are never looked up. Of the others, a score of 85 qualifies, while 100
    // does so only if the segment was edited or propagated.
    const bool wanted = !(data.m_nFlags & SD_ACCEPTED)
        && ((data.m_nFlags & SD_EDITED) || data.m_dScore < 100.0 || propagated);
    if (!wanted)
        return;
    if (!bDelayed && pDoc->m_nAutoTMLookupDelay > 0 && GetSafeHwnd() != NULL) {
        m_nLookupTimer = SetTimer(LOOKUP_TIMER, (UINT)pDoc->m_nAutoTMLookupDelay, NULL);
        return;
    }
    const double segScore = data.m_dScore;
    BOOL bFound = FALSE;
    if (pDoc->GenericApplyTMToSeg((int)nSeg, 0) && pDoc->m_TMHitArr.GetUpperBound() >= 1) {
        bFound = TRUE;
        const double best = pDoc->m_TMHitArr[1].m_dScore;
        // With a segment score of 80, a hit of 95 is applied, but a hit of 80 only replaces a
        // propagated text. Element 1 is the hit compared, hence the upper bound of at least 1
        // above.
        if (pDoc->m_bAutoTMLookupApplyEnabled && (best > segScore || (propagated && best >= segScore)))
            pDoc->OnApplyTm(1);
    }
    if (!bFound)
        pDoc->OnGlosLookup(0);
}

void CTranView::OnTimer(UINT nIDEvent)
{
    CSourceView::OnTimer(nIDEvent);
    if (nIDEvent != LOOKUP_TIMER)
        return;
    // Windows timers repeat until killed; this one is to fire once.
    if (m_nLookupTimer != 0)
        KillTimer(m_nLookupTimer);
    m_nLookupTimer = 0;
    // The lookup is for the segment the caret entered, if it is still there.
    CK63SubstDoc* pDoc = GetSubstDoc();
    // Any of these may have changed during the delay, so they are tested again.
    if (pDoc == NULL || m_posCaret == NULL || m_bDragInside || !pDoc->m_bAutoTMLookupEnabled || HasSelection())
        return;
    const long nSeg = GetSegList().GetAt(m_posCaret).m_nSegNum;
    if (nSeg == m_nLastLookupSeg)
        RunAutoLookup(nSeg, TRUE);
}
