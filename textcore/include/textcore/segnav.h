// Moving about a segment list: to the ends of a segment, to a segment by
// number, to the next segment, to the first visible text, and over the group
// of formatting tags around an item. None changes the list; a NULL position
// means "not found".
#pragma once

#include "afx/collections.h"
#include "textcore/segment.h"

typedef CList<CSegment, CSegment&> CSegmentList;

// First and last item of the run that holds the item at pos. A walk that
// starts on a negatively numbered item takes in the neighbouring segment of
// the first non-negative item it meets.
POSITION FirstInSegment(CSegmentList& list, POSITION pos);
POSITION LastInSegment(CSegmentList& list, POSITION pos);

// First item of segment nSegNum, searched from start (NULL: the head) in the
// direction the start's number points to.
POSITION FindSegment(CSegmentList& list, POSITION start, LONG nSegNum);

// Some item of segment nSegNum: the nearest one in the walking direction.
POSITION FindAnySegment(CSegmentList& list, POSITION start, LONG nSegNum);

// First item of the next segment; items numbered -1 never end the walk.
POSITION FirstInNextSegment(CSegmentList& list, POSITION pos);

// First visible text item at or after pos.
POSITION FirstTextPos(CSegmentList& list, POSITION pos);

// Widens first..last from the item at pos over the tags that belong with it
// (stand-alone tags, pairs of opening and closing tags around it, and with
// bSkipHidden hidden text at the edges). TRUE when the group is larger than
// the item or the item is stand-alone or hidden. Callers pass direction 0;
// -1 and +1 look for a nested group on one side only.
int FindSingleGroup(CSegmentList& list, POSITION pos, POSITION& first, POSITION& last,
                    int nDirection, int bSkipHidden);
