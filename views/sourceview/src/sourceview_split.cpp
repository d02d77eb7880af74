// CSourceView: the split and join commands. The view that has the focus
// changes its own list; the document's other list follows, and the data
// records are inserted or removed once, so that the source list, the
// translation list and the records stay aligned by segment number. The
// result panes' hit lists are numbered by hit, not by segment, and are
// left alone.
#include "views/sourceview.h"

#include "document/k63substdoc.h"
#include "document/segsplit.h"
#include "textcore/segnav.h"

#include "list_walk.h"
#include "sourceview_edit_ids.h"

#include <algorithm>
#include <vector>

using listwalk::IsText;

namespace {

// Splits the caret's segment or joins a range of segments. The command handlers run the whole
// sequence: they find the segment numbers, change this view's list through SplitSegment or
// JoinSegments, hand the same numbers to the lists from OtherDocumentLists, and only then change
// the records, counts and flags and refresh the views. SplitSegment and JoinSegments leave the
// records alone, so a handler can call them on a second view without changing the records twice.
// Segment numbers are also the indexes into the records, so lists and records have to change
// within one command.
constexpr long SPLIT_VIEW_TYPES = 0x3D;
// Tested as bits against GetViewType(). 0x3F has bit 0x2 and 0x3D does not, so a view of type 0x2
// can join but not split.
constexpr long JOIN_VIEW_TYPES = 0x3F;
constexpr long ALIGNMENT_VIEW_TYPES = 0x4 | 0x8;
enum { ADD_SPACE_ALWAYS = 0, ADD_SPACE_NEVER = 1, ADD_SPACE_AUTO = 2 };

bool IsLocked(CUndoSegDataArr& data, long nSeg)
{
    // A number outside the record array counts as unlocked, so callers may pass segments that have
    // no record yet.
    return nSeg >= 0 && nSeg <= data.GetUpperBound() && (data.ElementAt((int)nSeg).m_nFlags & SD_LOCKED) != 0;
}

void ShowMessage(UINT nID)
{
    CString text;
    text.LoadString(nID);
    AfxMessageBox(text, MB_OK);
}

// The document's lists other than the one the command changed, each with
// a view that shows it (NULL when no view does).
struct Follower {
    CUndoSegList* pList;
    CSourceView* pView;
};

std::vector<Follower> OtherDocumentLists(CK63SubstDoc* pDoc, CSourceView* pThis)
{
    std::vector<Follower> out;
    for (CUndoSegList* pList : {&pDoc->m_SourceSegList, &pDoc->m_TranSegList})
        if (pList != &pThis->GetSegList())
            out.push_back({pList, NULL});
    for (POSITION pos = pDoc->GetFirstViewPosition(); pos != NULL;) {
        auto* pView = dynamic_cast<CSourceView*>(pDoc->GetNextView(pos));
        if (pView == NULL || pView == pThis)
            continue;
        // The first view found for a list is kept. Further views of the same list are not
        // returned, so a change sent through the followers reaches each list once.
        for (Follower& f : out)
            if (f.pView == NULL && &pView->GetSegList() == f.pList)
                f.pView = pView;
    }
    return out;
}

bool IsDocumentList(CK63SubstDoc* pDoc, CUndoSegList& list)
{
    return &list == &pDoc->m_SourceSegList || &list == &pDoc->m_TranSegList;
}

void RecountAndResize(CK63SubstDoc* pDoc)
{
    pDoc->CalcNumSegments(pDoc->m_SourceSegList, &pDoc->m_nSourceSegs);
    pDoc->CalcNumSegments(pDoc->m_TranSegList, &pDoc->m_nTranSegs);
    // Sized by the longer list plus 10 spare records, so this must run after the lists have
    // changed. The -1 leaves the array's growth step as it is.
    pDoc->m_SegDataArr.SetSize((int)std::max(pDoc->m_nSourceSegs, pDoc->m_nTranSegs) + 10, -1);
}

// Whether a join in this list puts a space at the joints.
BOOL AddSpaceFor(CK63SubstDoc* pDoc, CUndoSegList& list)
{
    switch (pDoc->m_nJoinSegsAddSpace) {
    case ADD_SPACE_ALWAYS: return TRUE;
    case ADD_SPACE_NEVER: return FALSE;
    // Covers ADD_SPACE_AUTO and any unknown setting: the language and code page of the side that
    // owns the list decide, so the two lists can get different answers for one join.
    default:
        if (&list == &pDoc->m_SourceSegList)
            return LanguageUsesSpaces(pDoc->m_strSourceLang, pDoc->m_nSourceCP);
        return LanguageUsesSpaces(pDoc->m_strTargetLang, pDoc->m_nTargetCP);
    }
}

} // namespace

POSITION CSourceView::SplitSegment(long nSeg)
{
    ClearSelection(0);
    CUndoSegList& list = GetSegList();
    CK63SubstDoc* pDoc = GetSubstDoc();
    // A positive number splits behind that whole segment, which is how a following view is driven;
    // zero or less splits at the caret. Both paths return NULL when the segment is locked, but the
    // selection is already cleared by then.
    if (nSeg > 0) {
        if (pDoc != NULL && IsLocked(pDoc->m_SegDataArr, nSeg)) {
            ShowMessage(IDS_SPLIT_LOCKED);
            return NULL;
        }
        return SplitSegmentBehind(list, nSeg);
    }
    if (m_posCaret == NULL || m_nCaretOffset < 0)
        return NULL;
    if (pDoc != NULL && IsLocked(pDoc->m_SegDataArr, list.GetAt(m_posCaret).m_nSegNum)) {
        ShowMessage(IDS_SPLIT_LOCKED);
        return NULL;
    }
    return SplitSegmentAt(list, m_posCaret, m_nCaretOffset);
}

BOOL CSourceView::JoinSegments(long nFirst, long nLast, POSITION posHint, BOOL bAddSpace)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    CUndoSegList& list = GetSegList();
    const POSITION first = FindSegment(list, posHint, nFirst);
    // FindSegment's result is checked against the number, so a position in some other segment is
    // refused instead of being joined from.
    if (first == NULL || list.GetAt(first).m_nSegNum != nFirst)
        return FALSE;
    for (long n = nFirst; pDoc != NULL && n <= nLast; n++)
        if (IsLocked(pDoc->m_SegDataArr, n)) {
            ShowMessage(IDS_JOIN_LOCKED);
            return FALSE;
        }
    // Cleared before the join because the selection may point at items that the join removes. The
    // caret is set afresh below for the same reason.
    ClearSelection(0);
    POSITION firstText = NULL;
    if (!JoinSegmentRange(list, nFirst, nLast, first, bAddSpace, &firstText))
        return FALSE;
    m_posCaret = firstText;
    m_nCaretOffset = 0;
    return TRUE;
}

void CSourceView::OnUpdateEditSplitSeg(CCmdUI* pCmdUI)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    pCmdUI->Enable(pDoc != NULL && !pDoc->m_SourceSegList.IsEmpty() && !pDoc->m_TranSegList.IsEmpty() &&
                   (GetViewType() & SPLIT_VIEW_TYPES) && !pDoc->m_bTMBusy && IsDocumentList(pDoc, GetSegList()));
}

void CSourceView::OnUpdateEditJoinSeg(CCmdUI* pCmdUI)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    pCmdUI->Enable(pDoc != NULL && !pDoc->m_SourceSegList.IsEmpty() && !pDoc->m_TranSegList.IsEmpty() &&
                   (GetViewType() & JOIN_VIEW_TYPES) && !pDoc->m_bTMBusy && IsDocumentList(pDoc, GetSegList()));
}

void CSourceView::OnEditSplitSeg()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL || !(GetViewType() & SPLIT_VIEW_TYPES) || m_posCaret == NULL ||
        !IsDocumentList(pDoc, GetSegList()))
        return;
    const POSITION pos = SplitSegment(0);
    if (pos == NULL)
        return;
    CUndoSegList& list = GetSegList();
    // The number of the new segment. After a split of segment 3, n is 4: the other list is split
    // behind 3, the new record goes in at 4, and the old record 4 moves to 5.
    const long n = list.GetAt(pos).m_nSegNum;

    // The other list gets an empty segment n behind its segment n - 1,
    // through its view when one shows it.
    for (const Follower& f : OtherDocumentLists(pDoc, this)) {
        // The records are still unchanged here, so the lock test inside the other view's
        // SplitSegment reads the same record n - 1 that this view has already passed.
        if (f.pView != NULL)
            f.pView->SplitSegment(n - 1);
        else
            SplitSegmentBehind(*f.pList, n - 1);
    }

    RecountAndResize(pDoc);
    CSegData fresh;
    pDoc->m_SegDataArr.InsertAt((int)n, fresh, 1);
    // Segment n - 1 lost part of its text, so its word count and completed flags no longer hold.
    // Its index lies below the insertion and has not moved.
    pDoc->ClearWordCountFlag((int)n - 1);
    pDoc->ClearCompletedFlag((int)n - 1);
    pDoc->BuidSegPositions();
    pDoc->SetModifiedFlag(TRUE);
    pDoc->MarkUndoLevel();
    // A NULL sender makes MFC notify every view, this one included.
    pDoc->UpdateAllViews(NULL, 0, NULL);

    DisplaySegment(n);
    MoveCaretToSegment(n);
}

void CSourceView::OnEditJoinSeg()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL || !IsDocumentList(pDoc, GetSegList()))
        return;
    CUndoSegList& list = GetSegList();
    POSITION a = NULL, b = NULL;
    // A selection inside a single item does not count as a range and falls through to the caret
    // case. One that spans several items of the same segment gets here but is dropped by the
    // equal-number test below.
    if (m_posSelStart != NULL && m_posSelEnd != NULL && m_posSelStart != m_posSelEnd) {
        a = m_posSelStart;
        b = m_posSelEnd;
        int na = m_nSelStart, nb = m_nSelEnd;
        NormalizeSelection(a, b, na, nb);
    } else {
        if (m_posCaret == NULL)
            return;
        const long s = list.GetAt(m_posCaret).m_nSegNum;
        const long d = pDoc->m_bJoinSegsForward ? 1 : -1;
        // Joins the caret's segment with its neighbour. With 10 segments, caret in 5 and joining
        // backward, lo is 4 and hi is 5. Backward from 1 gives lo 0, and forward from 10 gives lo
        // 10; both are refused because there is no neighbour.
        const long lo = std::min(s, s + d), hi = std::max(s, s + d);
        if (lo <= 0 || lo >= std::max(pDoc->m_nSourceSegs, pDoc->m_nTranSegs))
            return;
        a = FirstTextPos(list, FindSegment(list, NULL, lo));
        b = FirstTextPos(list, FindSegment(list, NULL, hi));
    }
    if (a == NULL || b == NULL || list.GetAt(a).m_nSegNum == list.GetAt(b).m_nSegNum)
        return;
    const long nFirst = list.GetAt(a).m_nSegNum, nLast = list.GetAt(b).m_nSegNum;

    if (!(GetViewType() & ALIGNMENT_VIEW_TYPES)) {
        // Segments join only within one paragraph and never over a
        // footnote boundary.
        const LONG para = list.GetAt(a).m_nPara;
        // Walks every item from a to b inclusive. GetNext has already moved p on, so the current
        // position is kept in here for the end test. Paragraph numbers are compared on text items
        // only, while the footnote flag stops the join on any item.
        for (POSITION p = a; p != NULL;) {
            const POSITION here = p;
            const CSegment& item = list.GetNext(p);
            if ((item.m_dwFlags & SEG_FNPARA) || (IsText(item) && item.m_nPara != para)) {
                ShowMessage(IDS_JOIN_PARAGRAPH);
                return;
            }
            if (here == b)
                break;
        }
    }
    // Refused before anything changes when a segment of the range is locked.
    for (long n = nFirst; n <= nLast; n++)
        if (IsLocked(pDoc->m_SegDataArr, n)) {
            ShowMessage(IDS_JOIN_LOCKED);
            return;
        }

    if (!JoinSegments(nFirst, nLast, a, AddSpaceFor(pDoc, list)))
        return;
    // View types with bit 0x4 or 0x8 join their own list alone, and they also skip the paragraph
    // test above.
    if (!(GetViewType() & ALIGNMENT_VIEW_TYPES)) {
        for (const Follower& f : OtherDocumentLists(pDoc, this)) {
            const BOOL bAddSpace = AddSpaceFor(pDoc, *f.pList);
            if (f.pView != NULL)
                f.pView->JoinSegments(nFirst, nLast, NULL, bAddSpace);
            else
                JoinSegmentRange(*f.pList, nFirst, nLast, NULL, bAddSpace, NULL);
        }
    }

    // Items merged away may have held another view's caret or selection
    // (a second view of the same list): those views start again at the
    // joined segment.
    for (POSITION pos = pDoc->GetFirstViewPosition(); pos != NULL;) {
        auto* pView = dynamic_cast<CSourceView*>(pDoc->GetNextView(pos));
        if (pView == NULL || pView == this || !IsDocumentList(pDoc, pView->GetSegList()))
            continue;
        bool joined = false;
        for (const Follower& f : OtherDocumentLists(pDoc, this))
            joined |= f.pView == pView;
        // A view that was driven through JoinSegments already has its caret on the joined text, so
        // only the remaining views are reset. OtherDocumentLists picks the same views as before
        // because the order of the views has not changed.
        if (joined)
            continue;
        CUndoSegList& other = pView->GetSegList();
        pView->ClearSelection(0);
        pView->m_posCaret = FirstTextPos(other, FindSegment(other, NULL, nFirst));
        pView->m_nCaretOffset = 0;
    }

    // Runs from the top down so that a removal does not shift the records still to go: for 3 to 5
    // it removes 5, then 4, and record 3 stays for the joined segment.
    for (long n = nLast; n > nFirst; n--)
        if (n <= pDoc->m_SegDataArr.GetUpperBound())
            pDoc->m_SegDataArr.RemoveAt((int)n, 1);
    pDoc->ClearCompletedFlag((int)nFirst);
    pDoc->ClearWordCountFlag((int)nFirst);
    RecountAndResize(pDoc);
    pDoc->BuidSegPositions();
    pDoc->SetModifiedFlag(TRUE);
    pDoc->MarkUndoLevel();
    pDoc->UpdateAllViews(NULL, 0, NULL);
    DisplaySegment(nFirst);
}
