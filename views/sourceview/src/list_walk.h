// Small walks over a segment list shared by the find, go-to and split and
// join code: text items, their neighbours, and two ends put in list order.
#pragma once

#include "textcore/undoseglist.h"

namespace listwalk {

// A visible text item; everything else (tags, hidden text) is passed over.
inline bool IsText(const CSegment& item)
{
    return (item.m_dwFlags & 0x20000020) == 0x20;
}

// The nearest text item strictly after (before) pos, or NULL.
inline POSITION NextText(CUndoSegList& list, POSITION pos)
{
    if (pos != NULL)
        list.GetNext(pos);
    while (pos != NULL && !IsText(list.GetAt(pos)))
        list.GetNext(pos);
    return pos;
}

inline POSITION PrevText(CUndoSegList& list, POSITION pos)
{
    if (pos != NULL)
        list.GetPrev(pos);
    while (pos != NULL && !IsText(list.GetAt(pos)))
        list.GetPrev(pos);
    return pos;
}

} // namespace listwalk
