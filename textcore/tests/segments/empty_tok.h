// A tokenizer with the default separators and no exceptions, for segments
// whose tokens the tests do not look at.
#pragma once

#include "textcore/delimsets.h"
#include "textcore/segtok.h"

inline CSegTok* NewEmptyTok()
{
    static CList<CUString, CUString&> noStrings;
    return new CSegTok(&noStrings, g_szSeps, g_szPunct, 0, CString());
}
