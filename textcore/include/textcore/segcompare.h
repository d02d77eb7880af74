// The fuzzy score of a segment against a candidate, in percent from 0 to 100,
// and the plausibility score of a translation against its source.
// The first stream is the segment being translated, the second the
// candidate: the penalties are not symmetric.
#pragma once

#include "afx/collections.h"
#include "afx/cstring.h"
#include "textcore/segment.h"
#include "textcore/ustring.h"

class CSegTok;
class CSegItemList;

// Consumes both streams (a caller that needs one again passes a copy).
// Returns 0 as soon as the running score falls below threshold.
double CompareSegments2(CSegTok& first, CSegTok& second, double threshold);

// A copy of tokens against the items; tokens does not move.
double CompareSegments(CSegTok& tokens, CSegItemList& items, long codePage, CString language,
                       double threshold);
// The segment at pos1 of list1 against the segment at pos2 of list2 (NULL:
// the list's head).
double CompareSegments(CList<CSegment, CSegment&>& list1, CList<CSegment, CSegment&>& list2,
                       long codePage, CString language, double threshold, POSITION pos1,
                       POSITION pos2);
// The segment at pos of list against all the strings.
double CompareSegments(CList<CSegment, CSegment&>& list, CList<CUString, CUString&>& strings,
                       long codePage, CString language, double threshold, POSITION pos);

// Shared words, length and word-count ratios of the first segment of target
// against the first segment of source, corrected by each language's usual
// expansion.
double CheckTranslation(CList<CSegment, CSegment&>& source, const char* sourceLanguage,
                        CList<CSegment, CSegment&>& target, const char* targetLanguage);
