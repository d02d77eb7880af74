// CSegItemList: the items of one segment as the matching code hands them to
// the word tokenizer and the segment comparison, built from a segment list or
// from a memory string. The readers never change it.
#pragma once

#include "afx/collections.h"
#include "win/types.h"

class CSegment;
class CUString;

struct CSegItem {
    // The item's first unit. The text ends at nLength units or at its first
    // zero unit, whichever comes first.
    const WCHAR* pText;
    LONG nLength;
};

class CSegItemList : public CList<CSegItem, CSegItem&> {
public:
    explicit CSegItemList(int nBlockSize = 10) : CList<CSegItem, CSegItem&>(nBlockSize) {}

    // One item for every non-empty visible text run of the segment whose
    // first item is at pos, pointing into the items' texts.
    CSegItemList(CList<CSegment, CSegment&>& list, POSITION pos, int nBlockSize = 10);
    // One item for every stretch of a memory string between its tags
    // ("<...>"), entities as written. The string must outlive the list.
    explicit CSegItemList(const CUString& tmString, int nBlockSize = 10);

    // The items' characters in order.
    CUString GetJoinedText() const;
    // What the list was built from: a segment, or a memory string.
    POSITION GetSegmentPosition() const { return m_posSegment; }
    const WCHAR* GetString() const { return m_pszString; }

private:
    POSITION m_posSegment = NULL;
    const WCHAR* m_pszString = nullptr;
};
