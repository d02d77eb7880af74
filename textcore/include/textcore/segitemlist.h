// CSegItemList: the items of one segment as the matching code hands them to
// the word tokenizer and the segment comparison, built from a segment list or
// from a memory string. The readers never change it.
#pragma once

#include "afx/collections.h"
#include "win/types.h"

struct CSegItem {
    // The item's first unit. The text ends at nLength units or at its first
    // zero unit, whichever comes first.
    const WCHAR* pText;
    LONG nLength;
};

class CSegItemList : public CList<CSegItem, CSegItem&> {
public:
    explicit CSegItemList(int nBlockSize = 10) : CList<CSegItem, CSegItem&>(nBlockSize) {}
};
