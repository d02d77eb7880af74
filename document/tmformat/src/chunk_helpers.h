// Small helpers over segment items and chunk lists shared by the TM string
// writer, reader and rebuilder.
#pragma once

#include "document/tmformat.h"
#include "textcore/segflags.h"

namespace tmformat {

constexpr DWORD FORMAT_BITS = SEG_BOLD | SEG_ITALIC | SEG_UNDERLINE;
// An item with none of these is an inner tag candidate.
constexpr DWORD NOT_INNER_TAG = 0x4100022F;
// The same, counting hidden items out, for the pairing walk.
constexpr DWORD NOT_PAIRING_TAG = 0x6100022F;

inline bool IsGroupStart(DWORD flags)
{
    return (flags & (SEG_STANDALONE | SEG_HIDDEN)) == SEG_STANDALONE;
}

// Bold, italic or underline as a tag of its own (never a text run, whose
// formatting bits only say which groups are open at it).
inline bool IsSimpleFormattingItem(const CSegment& seg)
{
    return seg.m_nTagId == 0 && (seg.m_dwFlags & FORMAT_BITS) != 0 && (seg.m_dwFlags & SEG_TEXT) == 0;
}

inline bool IsInnerTagCandidate(DWORD flags)
{
    return (flags & NOT_INNER_TAG) == 0;
}

inline const CSegment& FirstItem(CSegmentList& list, const CChunk& chunk)
{
    return list.GetAt(chunk.m_items.front());
}

// Next chunk after pos that is not invisible (NULL when none).
inline POSITION NextVisibleChunk(CChunkList& chunks, POSITION pos)
{
    chunks.GetNext(pos);
    while (pos != NULL && chunks.GetAt(pos).IsInvisible())
        chunks.GetNext(pos);
    return pos;
}

inline POSITION PrevVisibleChunk(CChunkList& chunks, POSITION pos)
{
    chunks.GetPrev(pos);
    while (pos != NULL && chunks.GetAt(pos).IsInvisible())
        chunks.GetPrev(pos);
    return pos;
}

// First chunk of the given number and kind, NULL when none.
inline POSITION FindChunk(CChunkList& chunks, LONG id, DWORD kind)
{
    for (POSITION pos = chunks.GetHeadPosition(); pos != NULL;) {
        POSITION at = pos;
        const CChunk& c = chunks.GetNext(pos);
        if (c.m_nId == id && c.m_dwKind == kind)
            return at;
    }
    return NULL;
}

} // namespace tmformat
