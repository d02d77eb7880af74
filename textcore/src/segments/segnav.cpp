// Walks over a segment list by segment number. A segment is a maximal run of
// consecutive items with one number; a negative number in force gives way to
// the number of the next item met.
#include "textcore/segnav.h"

namespace {

// Finds positions in a segment list: the ends of a run, a segment by number, the start of the next
// segment and the next visible text. FindSegment moves run by run through FirstInSegment and
// LastInSegment, which share RunEnd; the other walks go item by item. A search without a result
// returns NULL, and the list is not changed.
LONG SegNumAt(CSegmentList& list, POSITION pos)
{
    return list.GetAt(pos).m_nSegNum;
}

// The run around pos, walking backward (FirstInSegment) or forward.
POSITION RunEnd(CSegmentList& list, POSITION pos, bool bForward)
{
    if (pos == NULL)
        return NULL;
    bool bHaveNumber = false;
    LONG nInForce = 0;
    POSITION result = pos;
    while (pos != NULL) {
        // GetNext and GetPrev move pos while they return the item, so its position is kept first.
        POSITION visited = pos;
        LONG nSegNum = bForward ? list.GetNext(pos).m_nSegNum : list.GetPrev(pos).m_nSegNum;
        // Forward over -1, 5, 5, 6 the -1 gives way to 5, and 6 ends the run at the second 5.
        // Backward from a 5 the -1 ends the run, because the number in force is no longer
        // negative.
        if (!bHaveNumber || nInForce < 0) {
            nInForce = nSegNum;
            bHaveNumber = true;
        }
        if (nSegNum != nInForce)
            break;
        result = visited;
    }
    return result;
}

} // namespace

POSITION FirstInSegment(CSegmentList& list, POSITION pos)
{
    return RunEnd(list, pos, false);
}

POSITION LastInSegment(CSegmentList& list, POSITION pos)
{
    return RunEnd(list, pos, true);
}

POSITION FindSegment(CSegmentList& list, POSITION start, LONG nSegNum)
{
    if (start == NULL)
        start = list.GetHeadPosition();
    POSITION cur = FirstInSegment(list, start);
    if (cur == NULL)
        return NULL;
    LONG nHere = SegNumAt(list, cur);
    if (nHere == nSegNum)
        return FirstInSegment(list, cur);

    // The first comparison only picks the direction; a segment on the other side of the start is
    // not found.
    if (nHere < nSegNum) {
        // Forward, one segment at a time; passing the number does not stop it.
        for (;;) {
            cur = LastInSegment(list, cur);
            list.GetNext(cur);
            if (cur == NULL)
                return NULL;
            if (SegNumAt(list, cur) == nSegNum)
                return cur;
        }
    }
    for (;;) {
        list.GetPrev(cur);
        if (cur == NULL)
            return NULL;
        // Stepping back lands on the last item of the earlier run, and the result must be its
        // first.
        cur = FirstInSegment(list, cur);
        if (SegNumAt(list, cur) == nSegNum)
            return cur;
    }
}

// Returns the first matching item met from start, which need not be the segment's first. The walk
// counts on ascending numbers: looking for 5 in 3, 4, 6 it gives up at 6.
POSITION FindAnySegment(CSegmentList& list, POSITION start, LONG nSegNum)
{
    if (start != NULL && SegNumAt(list, start) == nSegNum)
        return start;
    if (start == NULL)
        start = list.GetHeadPosition();
    if (start == NULL)
        return NULL;

    bool bForward = SegNumAt(list, start) < nSegNum;
    POSITION pos = start;
    while (pos != NULL) {
        POSITION visited = pos;
        LONG nHere = bForward ? list.GetNext(pos).m_nSegNum : list.GetPrev(pos).m_nSegNum;
        if (nHere == nSegNum)
            return visited;
        if (bForward ? nHere > nSegNum : nHere < nSegNum)
            return NULL;
    }
    return NULL;
}

POSITION FirstInNextSegment(CSegmentList& list, POSITION pos)
{
    bool bHaveNumber = false;
    LONG nInForce = 0;
    while (pos != NULL) {
        POSITION visited = pos;
        LONG nSegNum = list.GetNext(pos).m_nSegNum;
        if (!bHaveNumber || nInForce < 0) {
            nInForce = nSegNum;
            bHaveNumber = true;
        }
        // An item numbered -1 does not start a segment: from the 5 in 5, -1, 6 the walk passes the
        // -1 and returns the 6.
        if (nSegNum != nInForce && nSegNum != -1)
            return visited;
    }
    return NULL;
}

// The item at pos counts too, and the walk runs on across segment borders.
POSITION FirstTextPos(CSegmentList& list, POSITION pos)
{
    while (pos != NULL) {
        POSITION visited = pos;
        if (IsVisibleText(list.GetNext(pos).m_dwFlags))
            return visited;
    }
    return NULL;
}
