// The steps of the segment builder over a parsed item list, and the item
// tests they share. Each step is one or a few linear walks.
#pragma once

#include <set>
#include <vector>

#include "afx/collections.h"
#include "textcore/segflags.h"
#include "textcore/segment.h"

class COTFParser;

namespace otfbuild {

typedef CList<CSegment, CSegment&> CItems;

inline bool IsText(DWORD f) { return (f & SEG_TEXT) != 0 && (f & SEG_HIDDEN) == 0; }
inline bool IsParaStart(DWORD f) { return (f & (SEG_PARA | SEG_CLOSING)) == SEG_PARA; }
inline bool IsParaEnd(DWORD f) { return (f & (SEG_PARA | SEG_CLOSING)) == (SEG_PARA | SEG_CLOSING); }
inline bool IsBreak(DWORD f, bool withSentences)
{
    return IsParaStart(f) || (f & (SEG_PAGEBREAK | SEG_MARK80)) != 0 || (withSentences && (f & SEG_SEGMENT) != 0);
}
inline bool IsEmptyTag(DWORD f) { return (f & SEG_STANDALONE) != 0; }
inline bool IsVisibleEmptyTag(DWORD f) { return (f & (SEG_STANDALONE | SEG_HIDDEN)) == SEG_STANDALONE; }
inline bool IsPairedInline(DWORD f) { return (f & 0x6100022f) == 0; }
inline bool IsPlainEmpty(DWORD f) { return (f & 0x40160840) == SEG_STANDALONE; }
inline bool IsRelocationMarker(DWORD f) { return (f & SEG_ANCHOR) != 0; }
inline int Level(DWORD f) { return static_cast<int>((f & SEG_LEVEL) >> 21); }
inline DWORD RaiseLevel(DWORD f) { return (f & ~SEG_LEVEL) | ((static_cast<DWORD>(Level(f) + 1) & 3) << 21); }

inline bool IsBlank(WCHAR ch) { return ch == u' ' || ch == u'\t' || ch == 0x00A0 || ch == 0x2028; }
inline bool IsBullet(WCHAR ch) { return ch == 0x00B7 || ch == 0x2022; }

// A marker tag: an empty tag for a cross reference, a variable or a
// placed marker; they stay where they stand.
bool IsMarkerTag(const CSegment& seg);
bool HasMarkerText(const CUString& text);
bool IsCrossReferenceOnly(const CUString& text);

// The text without leading and trailing space has one character.
bool IsOneCharacter(const CUString& text);

// Splits trailing white space and bullets of the item at pos into a hidden
// copy inserted after it; FALSE when the text is all of them or has none.
bool SplitTrailingBlanks(CItems& list, POSITION pos);
bool SplitLeadingBlanks(CItems& list, POSITION pos);
bool IsAllBlanksOrBullets(const CUString& text);

// Moves the items from start up to the one isEnd accepts (inclusive), or up
// to the first item already in moved (exclusive), behind anchor, raising
// their level, and leaves a relocation marker behind. The run never takes
// the anchor along. Positions kept elsewhere are carried to the new places
// through the returned pairs (old, new) and Remap.
typedef std::vector<std::pair<POSITION, POSITION>> CMoves;

template <typename IsEnd>
CMoves Relocate(CItems& list, POSITION start, IsEnd isEnd, POSITION anchor, std::set<POSITION>& moved)
{
    CMoves moves;
    POSITION target = anchor;
    list.GetNext(target);
    if (start == anchor || moved.count(start) != 0)
        return moves;
    CSegment marker = list.GetAt(start);
    marker.m_strText.Empty();
    marker.m_dwFlags |= SEG_STANDALONE | SEG_ANCHOR;
    list.InsertBefore(start, marker);
    if (start == target) {
        // Already in place: the run only goes one level up.
        for (POSITION pos = start; pos != NULL && moved.count(pos) == 0;) {
            const POSITION here = pos;
            CSegment& seg = list.GetNext(pos);
            seg.m_dwFlags = RaiseLevel(seg.m_dwFlags);
            moved.insert(here);
            moves.emplace_back(here, here);
            if (isEnd(seg.m_dwFlags & ~SEG_LEVEL))
                break;
        }
        return moves;
    }
    for (POSITION pos = start; pos != NULL && pos != target && pos != anchor && moved.count(pos) == 0;) {
        POSITION next = pos;
        list.GetNext(next);
        CSegment seg = list.GetAt(pos);
        const bool last = isEnd(seg.m_dwFlags);
        list.RemoveAt(pos);
        seg.m_dwFlags = RaiseLevel(seg.m_dwFlags);
        const POSITION placed = target != NULL ? list.InsertBefore(target, seg) : list.AddTail(seg);
        moved.insert(placed);
        moves.emplace_back(pos, placed);
        if (last)
            break;
        pos = next;
    }
    return moves;
}

inline void Remap(const CMoves& moves, std::vector<POSITION>& kept)
{
    for (POSITION& k : kept)
        for (const auto& m : moves)
            if (k == m.first)
                k = m.second;
}

inline POSITION After(CItems& list, POSITION pos)
{
    list.GetNext(pos);
    return pos;
}

inline POSITION Before(CItems& list, POSITION pos)
{
    list.GetPrev(pos);
    return pos;
}

void Pair(CItems& list);
void RelocateMif(CItems& list, const std::vector<DWORD>& frames);
void RelocateNotes(CItems& list, bool rtf, int helpFile);
void MergeNeighbours(CItems& list);
int CutSentences(COTFParser& parser, CItems& list);
int MarkSegmentEdges(CItems& list);
void HideEmptyParagraphs(CItems& list);
void HideEnclosingTags(CItems& list);
void HideEdgeTags(CItems& list);

} // namespace otfbuild
