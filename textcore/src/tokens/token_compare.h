// The word-level steps of the fuzzy score: comparing two token texts,
// comparing the current tokens of two streams (joining tokens where one is
// the start of the other), and finding the nearest pair of equal tokens after
// a mismatch.
#pragma once

#include "win/types.h"

class CSegTok;

// Flags of a token comparison.
constexpr UINT TOK_MISMATCH = 0x01;
constexpr UINT TOK_PUNCT = 0x02;  // punctuation had to be skipped
constexpr UINT TOK_CASE = 0x04;   // letters matched only after lower-casing
constexpr UINT TOK_ENDED = 0x08;  // both texts were used up together after a difference
constexpr UINT TOK_JOINED = 0x10; // a token was joined with its successor

// Flags of a resynchronisation (with TOK_PUNCT and TOK_CASE of the pair).
constexpr UINT RESYNC_FOUND = 0x100;
constexpr UINT RESYNC_FIRST_MORE = 0x200;  // the first stream skipped more tokens
constexpr UINT RESYNC_SECOND_MORE = 0x400; // the second stream skipped more tokens
constexpr UINT RESYNC_NONE = 0x800;

// No mismatch when one text is the start of the other, punctuation and case
// aside; the caller decides by the lengths what that means.
UINT MatchTokenPrefix(const WCHAR* a, int la, const WCHAR* b, int lb);
// No mismatch when the texts are equal, punctuation and case aside.
UINT MatchWholeTokens(const WCHAR* a, int la, const WCHAR* b, int lb);

// The first unit of a text that is not punctuation, lower-cased by ASCII
// rules; HEAD_WIDE for a unit beyond ASCII, whose case the locale decides;
// 0 when there is none. MatchWholeTokens passes punctuation and case only,
// so two texts with different heads that are neither HEAD_WIDE never match.
// The head does not depend on the locale: streams keep it.
constexpr unsigned HEAD_WIDE = 0x10000;
unsigned FoldedHead(const WCHAR* text, int length);
inline bool HeadsRuleOutMatch(unsigned a, unsigned b)
{
    return a != b && ((a | b) & HEAD_WIDE) == 0;
}

UINT CompareTokens(CSegTok& first, CSegTok& second);
// Moves both streams to the nearest pair of matching tokens, when there is one.
UINT ResyncTokens(CSegTok& first, CSegTok& second);
// The same, walking the token lists pair by pair: what ResyncTokens does for
// a stream without an index of its tokens.
UINT ResyncTokensByWalk(CSegTok& first, CSegTok& second);
