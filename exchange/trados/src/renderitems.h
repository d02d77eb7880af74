// What an item of a segment list is, for the segment writers, and the
// balancing of the formatting tags around a segment.
#pragma once

#include <set>
#include <vector>

#include "afx/collections.h"
#include "textcore/segment.h"

namespace render {

typedef CList<CSegment, CSegment&> CSegList;

constexpr DWORD kFormatBits = SEG_BOLD | SEG_ITALIC | SEG_UNDERLINE;
constexpr DWORD kRunOpeners = SEG_SUBFLOW | SEG_FNPARA | SEG_OUTPARA | SEG_PARAGROUP;
constexpr DWORD kKeyMask = 0x8F9DFFFF;
constexpr DWORD kKeyMatchMask = 0x8F9FFFFF;

inline bool IsText(const CSegment& s)
{
    return (s.m_dwFlags & (SEG_TEXT | SEG_HIDDEN)) == SEG_TEXT && !s.m_strText.IsEmpty();
}
inline bool IsTag(DWORD f) { return (f & SEG_TEXT) == 0; }
inline bool IsClosing(DWORD f) { return (f & SEG_CLOSING) != 0; }
inline bool IsFormat(DWORD f) { return IsTag(f) && (f & kFormatBits) != 0; }
inline bool IsPaired(DWORD f) { return IsTag(f) && (f & SEG_GROUP) != 0; }
inline bool IsBalanced(DWORD f) { return IsFormat(f) || IsPaired(f); }
inline bool IsParaElement(DWORD f) { return (f & SEG_PARA) != 0; }
inline bool IsSegmentBreak(DWORD f) { return (f & (SEG_MARK80 | SEG_PAGEBREAK)) != 0; }
inline bool IsMarker(DWORD f) { return (f & SEG_ANCHOR) != 0; }
inline int Level(DWORD f) { return static_cast<int>((f & SEG_LEVEL) >> 21); }

inline POSITION Next(CSegList& list, POSITION p)
{
    list.GetNext(p);
    return p;
}
inline POSITION Prev(CSegList& list, POSITION p)
{
    list.GetPrev(p);
    return p;
}

// The tags to write before and after a segment so that its formatting is
// balanced, and the paired tags that only enclose a reference.
struct Balance {
    std::vector<POSITION> leading;
    std::vector<POSITION> trailing;
    std::set<long> skip;
};

// Balances the tags from first to last (both included); the leading and
// trailing tags are looked for from scanStart on within the paragraph,
// and (stopSegment non-zero) before the first text of another segment.
Balance BalanceTags(CSegList& list, POSITION scanStart, POSITION first, POSITION last, long stopSegment);

} // namespace render
