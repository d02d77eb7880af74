// Filling the memory hits and the difference lists of the document.
#include "views/tmhits.h"

#include "document/k63substdoc.h"
#include "document/segdiff.h"
#include "document/tmmatch.h"
#include "textcore/segflags.h"
#include "textcore/segnav.h"
#include "textcore/textclean.h"
#include "views/resultpanes.h"

namespace {

// Every pane of class V on the document.
template <class V, class F>
void ForEachPane(CK63SubstDoc& doc, F f)
{
    // GetNextView moves pos on before f runs; views of other classes fail the cast and are
    // skipped.
    for (POSITION pos = doc.GetFirstViewPosition(); pos != NULL;)
        if (V* pView = dynamic_cast<V*>(doc.GetNextView(pos)))
            f(*pView);
}

// The visible text of segment nSeg of list, its items joined in order.
CUString SegmentText(CUndoSegList& list, long nSeg)
{
    CUString text;
    // The items of a segment lie together, so the first one with another number ends the text. A
    // segment that is not found gives an empty text.
    for (POSITION pos = FindSegment(list, NULL, nSeg); pos != NULL;) {
        const CSegment& item = list.GetNext(pos);
        if (item.m_nSegNum != nSeg)
            break;
        if (IsVisibleText(item.m_dwFlags))
            text += item.m_strText;
    }
    return text;
}

} // namespace

void ClearTMHits(CK63SubstDoc& doc)
{
    // The panes hold POSITIONs into the hit list, which RemoveAll makes invalid, so they must let
    // go of them first.
    ForEachPane<CTMView>(doc, [](CTMView& pane) { pane.ForgetPositions(); });
    doc.m_TMHitList.RemoveAll();
    doc.m_TMHitArr.RemoveAll();
    doc.m_nCurTMHit = -1;
}

int StoreTMHits(CK63SubstDoc& doc, CTMMatch& match)
{
    return doc.AddClosestMatchesToHits(match);
}

// Rebuilds both lists from the looked-up segment and the current hit. If either text is missing
// the lists stay empty, and the repaint at the end clears the panes.
void FillSourceDifference(CK63SubstDoc& doc)
{
    ForEachPane<CZoomSourceView>(doc, [](CZoomSourceView& pane) { pane.ForgetPositions(); });
    doc.m_DiffList1.RemoveAll();
    doc.m_DiffList2.RemoveAll();
    CUString docText, hitText;
    if (doc.m_nTMHitSeg > 0)
        docText = SegmentText(doc.m_SourceSegList, doc.m_nTMHitSeg);
    const long nHit = doc.m_nCurTMHit;
    // Hits count from 1, element 0 being a place holder: an upper bound of 2 allows hits 1 and 2.
    if (nHit > 0 && nHit <= doc.m_TMHitArr.GetUpperBound()) {
        CUString tm = doc.m_TMHitArr.ElementAt((int)nHit).m_strText;
        CUString plain = RemoveTags(tm);
        hitText = ConvSpecialChars(plain, 0, 0);
    }
    if (!docText.IsEmpty() && !hitText.IsEmpty()) {
        CSegDiff diff(docText, hitText, doc.m_strSourceLang, doc.m_nSourceCP);
        // The arguments follow the texts given to diff: the segment goes to m_DiffList2, the lower
        // pane, and the hit to m_DiffList1, the upper one.
        diff.display_script(doc.m_DiffList2, doc.m_DiffList1);
    }
    ForEachPane<CZoomSourceView>(doc, [](CZoomSourceView& pane) {
        if (pane.GetSafeHwnd() != NULL)
            pane.Invalidate(TRUE);
    });
}
