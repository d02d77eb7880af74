// CSegTok: the word-token stream of a segment, cached in the segment's data
// record (CSegData::m_pTok), which owns and deletes it.
// Only the part that a record needs to own a stream is here so far; the
// stream's constructors and cutting come with the tokenizer itself.
#pragma once

#include "textcore/segtok_fwd.h"

class CSegTok {
public:
    CSegTok() = default;
    CSegTok(const CSegTok&) = delete;
    CSegTok& operator=(const CSegTok&) = delete;
    ~CSegTok() = default;
};
