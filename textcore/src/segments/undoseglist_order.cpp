// CUndoSegList: moving and renumbering segments, and re-pointing the records
// that name items. A removed item's node is freed and an item put back gets a
// node of its own, so records that named it are pointed at the record that
// removed it until it returns. Every record is re-pointed, the undone ones
// too: a move takes and frees nodes in an order of its own, so an item put
// back need not get the node that an undone record still names.
#include "textcore/segnav.h"
#include "textcore/undoseglist.h"

namespace {

// Walks every record but record itself, newest first; moves name no items.
template <typename Visit>
void ForOtherRecords(CList<CUndoItem, CUndoItem&>& records, POSITION record, Visit visit)
{
    for (POSITION pos = records.GetTailPosition(); pos != NULL;) {
        POSITION visited = pos;
        CUndoItem& rec = records.GetPrev(pos);
        if (visited != record && rec.m_nKind != UNDO_MOVE)
            visit(rec);
    }
}

} // namespace

void CUndoSegList::MarkDeleted(POSITION item, POSITION record)
{
    ForOtherRecords(m_undoList, record, [&](CUndoItem& rec) {
        if (!(rec.m_nMarks & UNDO_MARK_FIRST) && rec.m_posFirst == item) {
            rec.m_posFirst = record;
            rec.m_nMarks |= UNDO_MARK_FIRST;
        }
        if (!(rec.m_nMarks & UNDO_MARK_SECOND) && rec.m_posSecond == item) {
            rec.m_posSecond = record;
            rec.m_nMarks |= UNDO_MARK_SECOND;
        }
    });
}

void CUndoSegList::MarkUndeleted(POSITION newItem, POSITION record)
{
    ForOtherRecords(m_undoList, record, [&](CUndoItem& rec) {
        if ((rec.m_nMarks & UNDO_MARK_FIRST) && rec.m_posFirst == record) {
            rec.m_posFirst = newItem;
            rec.m_nMarks &= ~UNDO_MARK_FIRST;
        }
        if ((rec.m_nMarks & UNDO_MARK_SECOND) && rec.m_posSecond == record) {
            rec.m_posSecond = newItem;
            rec.m_nMarks &= ~UNDO_MARK_SECOND;
        }
    });
}

void CUndoSegList::MarkMoved(POSITION oldItem, POSITION newItem)
{
    for (POSITION pos = m_undoList.GetTailPosition(); pos != NULL;) {
        CUndoItem& rec = m_undoList.GetPrev(pos);
        if (rec.m_nKind == UNDO_MOVE)
            continue;
        if (!(rec.m_nMarks & UNDO_MARK_FIRST) && rec.m_posFirst == oldItem)
            rec.m_posFirst = newItem;
        if (!(rec.m_nMarks & UNDO_MARK_SECOND) && rec.m_posSecond == oldItem)
            rec.m_posSecond = newItem;
    }
}

// The last segment that holds visible text, and its last item; without any
// visible text, the first segment.
POSITION CUndoSegList::GetLastVisibleSegment(int& nSegNum)
{
    POSITION pos = GetTailPosition();
    POSITION lastOfSegment = pos;
    nSegNum = pos != NULL ? GetAt(pos).m_nSegNum : 0;
    while (pos != NULL) {
        POSITION visited = pos;
        const CSegment& seg = GetPrev(pos);
        if (seg.m_nSegNum != nSegNum) {
            lastOfSegment = visited;
            nSegNum = seg.m_nSegNum;
        }
        if (IsVisibleText(seg.m_dwFlags))
            break;
    }
    return lastOfSegment;
}

int CUndoSegList::DoMoveSegments(int& nFirst, int& nLast, int& nDest, int bRepoint)
{
    CSegmentList& items = Items();
    POSITION start = FindSegment(items, NULL, nFirst);
    POSITION end = LastInSegment(items, FindSegment(items, start, nLast));

    int nLastSeg = 0;
    POSITION after = GetLastVisibleSegment(nLastSeg);
    const bool bToFront = nDest == MOVE_TO_FRONT;
    if (bToFront) {
        nDest = -1;
        after = NULL;
    } else if (nDest == -1) {
        nDest = nLastSeg;
    }
    // The destination counts in the numbering after the move.
    int nTarget = nDest < nFirst ? nDest : nDest + (nLast - nFirst + 1);
    if (!bToFront && nTarget < nLastSeg)
        after = LastInSegment(items, FindSegment(items, start, nTarget));
    int nNewDest = nTarget > nLastSeg ? nDest - (nTarget - nLastSeg) : nDest;

    // The arguments now describe the inverse move.
    int nOldFirst = nFirst;
    int nOldLast = nLast;
    nFirst = nNewDest + 1;
    nLast = nNewDest + 1 + (nOldLast - nOldFirst);
    // Segment 0 goes back in front; -1 would read as the last visible one.
    nDest = nOldFirst > 0 ? nOldFirst - 1 : MOVE_TO_FRONT;

    for (POSITION pos = start; pos != NULL;) {
        POSITION old = pos;
        items.GetNext(pos);
        after = after != NULL ? items.InsertAfter(after, items.GetAt(old)) : items.AddHead(items.GetAt(old));
        items.RemoveAt(old);
        if (bRepoint)
            MarkMoved(old, after);
        if (old == end)
            break;
    }

    // Renumber the whole list: the first segment becomes 0.
    int nCounter = -1;
    bool bFirstItem = true;
    LONG nPrevOld = 0;
    for (POSITION pos = GetHeadPosition(); pos != NULL;) {
        CSegment& seg = items.GetNext(pos);
        if (bFirstItem || seg.m_nSegNum != nPrevOld)
            ++nCounter;
        bFirstItem = false;
        nPrevOld = seg.m_nSegNum;
        seg.m_nSegNum = nCounter;
    }
    return nFirst;
}

void CUndoSegList::MoveSegments(int nFirst, int nLast, int nDest)
{
    if (!BeginRecording()) {
        DoMoveSegments(nFirst, nLast, nDest, FALSE);
        return;
    }
    CUndoItem rec;
    rec.m_nKind = UNDO_MOVE;
    rec.m_nNumber = nFirst;
    rec.m_nMoveLast = nLast;
    rec.m_nMoveDest = nDest;
    DoMoveSegments(rec.m_nNumber, rec.m_nMoveLast, rec.m_nMoveDest, TRUE);
    AddUItem(rec);
}

void CUndoSegList::DoRenumberSegments(POSITION pos, int nNumber)
{
    if (pos == NULL)
        return;
    LONG nPrevOld = GetAt(pos).m_nSegNum;
    int nCounter = nNumber;
    CSegmentList& items = Items();
    while (pos != NULL) {
        CSegment& seg = items.GetNext(pos);
        if (seg.m_nSegNum != nPrevOld) {
            ++nCounter;
            nPrevOld = seg.m_nSegNum;
        }
        seg.m_nSegNum = nCounter;
    }
}

void CUndoSegList::RenumberSegments(POSITION pos, int nNumber)
{
    if (!BeginRecording()) {
        DoRenumberSegments(pos, nNumber);
        return;
    }
    CUndoItem rec;
    rec.m_nKind = UNDO_RENUMBER;
    rec.m_nNumber = GetAt(pos).m_nSegNum;
    rec.m_posFirst = pos;
    DoRenumberSegments(pos, nNumber);
    AddUItem(rec);
}
