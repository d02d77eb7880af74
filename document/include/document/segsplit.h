// Splitting one segment of a segment list in two and joining a run of
// segments into one, through the list's undo-recording members. Items keep
// the number of their segment, so both renumber everything behind the
// change. Blanks, bullets and list numbers at a split point stay in the
// earlier segment as hidden items, and a join shows them again.
#pragma once

#include "afx/cstring.h"
#include "textcore/undoseglist.h"

// Splits the segment of the text item at pos at nOffset. Returns the first
// visible text item of the new segment, NULL when nothing was split.
POSITION SplitSegmentAt(CUndoSegList& list, POSITION pos, int nOffset);

// Adds an empty segment nSeg + 1 behind segment nSeg, as a list follows a
// split made in the other list: segment nSeg is split behind its last
// text item, or, when it has none, gets an empty text item of its own as
// the new segment. NULL when the list has no segment nSeg.
POSITION SplitSegmentBehind(CUndoSegList& list, long nSeg);

// Joins segments nFirst..nLast into segment nFirst; the search for
// nFirst starts at posHint (may be NULL). With bAddSpace a space is put
// at each joint where neither side has one. FALSE when the list has no
// segment nFirst. pFirstText receives the joined segment's first text item.
BOOL JoinSegmentRange(CUndoSegList& list, long nFirst, long nLast, POSITION posHint, BOOL bAddSpace,
                      POSITION* pFirstText);

// Whether text in the language separates sentences with spaces (Chinese,
// Japanese, Thai and their neighbours do not). Without a language code
// the code page decides.
BOOL LanguageUsesSpaces(const CString& language, long codePage);
