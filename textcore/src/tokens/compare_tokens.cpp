// Comparing the current tokens of two streams, and finding the streams' way
// back to each other after a mismatch.
#include "token_compare.h"
#include "token_cursor.h"

#include "textcore/segtok.h"

#include <cmath>
#include <cstdint>

namespace {

// Square roots of the small skip counts, which every resynchronisation
// walks through for each pair of tokens.
constexpr long kSqrtTableSize = 128;

struct SqrtTable {
    SqrtTable()
    {
        for (long n = 0; n < kSqrtTableSize; ++n)
            values[n] = std::sqrt(static_cast<double>(n));
    }
    double values[kSqrtTableSize];
};

const SqrtTable g_sqrtTable;

inline double Sqrt(long n)
{
    return n < kSqrtTableSize ? g_sqrtTable.values[n] : std::sqrt(static_cast<double>(n));
}

// The folded heads of the second stream's tokens, found once for each
// token however many tokens of the first stream are tried against it.
class HeadsAhead {
public:
    unsigned At(long j, const CUString& token)
    {
        if (j >= kKept)
            return FoldedHead(token, token.GetLength());
        const uint64_t bit = uint64_t(1) << j;
        if ((m_known & bit) == 0) {
            m_heads[j] = FoldedHead(token, token.GetLength());
            m_known |= bit;
        }
        return m_heads[j];
    }

private:
    static constexpr long kKept = 64;
    uint64_t m_known = 0;
    unsigned m_heads[kKept];
};

UINT MatchCurrentPrefix(CSegTok& first, CSegTok& second)
{
    return MatchTokenPrefix(first.m_strToken, first.m_strToken.GetLength(), second.m_strToken,
                            second.m_strToken.GetLength());
}

} // namespace

// 'data' against 'database': the shorter side is joined with its next token
// for as long as the texts still agree and the lengths differ.
UINT CompareTokens(CSegTok& first, CSegTok& second)
{
    int la = first.m_strToken.GetLength();
    int lb = second.m_strToken.GetLength();
    UINT flags = MatchCurrentPrefix(first, second);
    for (;;) {
        if ((flags & (TOK_MISMATCH | TOK_ENDED)) != 0 || la == lb)
            return flags;
        CSegTok& shorter = la < lb ? first : second;
        if (shorter.IsEOF())
            return flags | TOK_MISMATCH;
        shorter.AddNext();
        flags |= TOK_JOINED;
        la = first.m_strToken.GetLength();
        lb = second.m_strToken.GetLength();
        flags |= MatchCurrentPrefix(first, second);
        if (flags & TOK_MISMATCH)
            shorter.UndoAddNext();
    }
}

// The pair (i, j) of matching tokens with the least sqrt(i) + sqrt(j) over
// the two remainders; on equal distances the pair met first. A pair can only
// win when its distance is below the best so far, so the walks stop where
// the distance alone rules that out: the result is that of trying them all.
UINT ResyncTokens(CSegTok& first, CSegTok& second)
{
    double best = 2147483647.0;
    long bestI = -1;
    long bestJ = -1;
    UINT pairFlags = 0;
    HeadsAhead heads;

    TokenCursor a(first);
    for (long i = 0; !a.AtEnd(); ++i, a.Next()) {
        const double di = Sqrt(i);
        if (di >= best)
            break;
        const CUString& ta = a.Token();
        const unsigned headA = FoldedHead(ta, ta.GetLength());
        TokenCursor b(second);
        for (long j = 0; !b.AtEnd(); ++j, b.Next()) {
            const double d = di + Sqrt(j);
            if (d >= best)
                break;
            const CUString& tb = b.Token();
            if (HeadsRuleOutMatch(headA, heads.At(j, tb)))
                continue;
            const UINT flags = MatchWholeTokens(ta, ta.GetLength(), tb, tb.GetLength());
            if ((flags & TOK_MISMATCH) == 0) {
                best = d;
                bestI = i;
                bestJ = j;
                pairFlags = flags;
            }
        }
    }
    if (bestI < 0)
        return RESYNC_NONE;

    for (long i = 0; i < bestI; ++i)
        first.Next();
    for (long j = 0; j < bestJ; ++j)
        second.Next();
    UINT result = RESYNC_FOUND | (pairFlags & (TOK_PUNCT | TOK_CASE));
    if (bestI > bestJ)
        result |= RESYNC_FIRST_MORE;
    else if (bestI < bestJ)
        result |= RESYNC_SECOND_MORE;
    return result;
}
