// Comparing the current tokens of two streams, and finding the streams' way
// back to each other after a mismatch.
#include "token_compare.h"
#include "token_cursor.h"

#include "textcore/segtok.h"

#include <cmath>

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

unsigned CurrentHead(const CSegTok& tok)
{
    return FoldedHead(tok.m_strToken, tok.m_strToken.GetLength());
}

// The tokens of a stream from its current one on, as TokenCursor walks them,
// from the shared list's index: the current token (which a join may have
// lengthened) and the list's tokens after it.
class TokensAhead {
public:
    // FALSE when the stream has no index to read (it is still reading).
    bool Open(CSegTok& tok)
    {
        CSegTokList* shared = tok.m_pShared;
        if (shared == NULL || tok.m_posSource != NULL
            || shared->m_ahead.size() != static_cast<size_t>(shared->m_tokens.GetCount()))
            return false;
        m_current = &tok.m_strToken;
        const long count = static_cast<long>(shared->m_ahead.size());
        if (tok.m_posToken == NULL) {
            m_currentHead = CurrentHead(tok);
            m_count = 0; // the end
            return true;
        }
        long next = 0; // index of the token after the current one
        if (tok.m_posToken != BEFORE_START_POSITION) {
            // The node's index is one less than the stream's count of its
            // moves; the index must name that very node.
            const long index = tok.m_nBatchIndex - 1;
            if (index < 0 || index >= count)
                return false;
            const CSegTokList::Ahead& node = shared->m_ahead[static_cast<size_t>(index)];
            if (node.text != &shared->m_tokens.GetAt(tok.m_posToken))
                return false;
            // A current token that is the node's own text (no join made it
            // longer) has the node's head.
            m_currentHead = static_cast<const WCHAR*>(*node.text) == static_cast<const WCHAR*>(tok.m_strToken)
                                ? node.head
                                : CurrentHead(tok);
            next = index + 1;
        } else {
            m_currentHead = CurrentHead(tok);
        }
        m_rest = shared->m_ahead.data() + next;
        m_count = 1 + (count - next);
        return true;
    }

    long Count() const { return m_count; }
    const CUString& Text(long j) const { return j == 0 ? *m_current : *m_rest[j - 1].text; }
    unsigned Head(long j) const { return j == 0 ? m_currentHead : m_rest[j - 1].head; }

private:
    const CUString* m_current = NULL;
    unsigned m_currentHead = 0;
    const CSegTokList::Ahead* m_rest = NULL;
    long m_count = 0;
};

// Token i of a (read into ta on first need) against token j of b: whether
// they match, with the match's flags.
bool TokensMatch(const TokensAhead& a, long i, unsigned headA, const CUString*& ta, const TokensAhead& b, long j,
                 UINT& flags)
{
    if (HeadsRuleOutMatch(headA, b.Head(j)))
        return false;
    if (ta == NULL)
        ta = &a.Text(i);
    const CUString& tb = b.Text(j);
    flags = MatchWholeTokens(*ta, ta->GetLength(), tb, tb.GetLength());
    return (flags & TOK_MISMATCH) == 0;
}

// The first token of b from j = 0 on that matches token i of a, or -1.
long FirstMatchOf(const TokensAhead& a, long i, const TokensAhead& b, UINT& pairFlags)
{
    const unsigned headA = a.Head(i);
    const CUString* ta = NULL;
    for (long j = 0; j < b.Count(); ++j) {
        UINT flags = 0;
        if (TokensMatch(a, i, headA, ta, b, j, flags)) {
            pairFlags = flags;
            return j;
        }
    }
    return -1;
}

// The pair (i, j) of ResyncTokens over the two streams' indexes; -1 for i
// when there is none.
void FindNearestPair(const TokensAhead& a, const TokensAhead& b, long& bestI, long& bestJ, UINT& pairFlags)
{
    // Until a first pair is found no distance can reach the bound, so each
    // token of a takes the first token of b it matches (a later one is
    // farther).
    long i = 0;
    for (; i < a.Count(); ++i) {
        const long j = FirstMatchOf(a, i, b, pairFlags);
        if (j >= 0) {
            bestI = i;
            bestJ = j;
            break;
        }
    }
    if (bestI < 0)
        return;
    double best = Sqrt(bestI) + Sqrt(bestJ);
    for (++i; i < a.Count(); ++i) {
        const double di = Sqrt(i);
        if (di >= best)
            break;
        const unsigned headA = a.Head(i);
        const CUString* ta = NULL;
        for (long j = 0; j < b.Count(); ++j) {
            const double d = di + Sqrt(j);
            if (d >= best)
                break;
            UINT flags = 0;
            if (TokensMatch(a, i, headA, ta, b, j, flags)) {
                best = d;
                bestI = i;
                bestJ = j;
                pairFlags = flags;
            }
        }
    }
}

// The same walk over the streams' lists, for a stream without an index.
void WalkNearestPair(CSegTok& first, CSegTok& second, long& bestI, long& bestJ, UINT& pairFlags)
{
    double best = 2147483647.0;
    TokenCursor a(first);
    for (long i = 0; !a.AtEnd(); ++i, a.Next()) {
        const double di = Sqrt(i);
        if (di >= best)
            break;
        const CUString& ta = a.Token();
        TokenCursor b(second);
        for (long j = 0; !b.AtEnd(); ++j, b.Next()) {
            const double d = di + Sqrt(j);
            if (d >= best)
                break;
            const CUString& tb = b.Token();
            const UINT flags = MatchWholeTokens(ta, ta.GetLength(), tb, tb.GetLength());
            if ((flags & TOK_MISMATCH) == 0) {
                best = d;
                bestI = i;
                bestJ = j;
                pairFlags = flags;
            }
        }
    }
}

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
namespace {

// Moves both streams to the pair found.
UINT MoveToPair(CSegTok& first, CSegTok& second, long bestI, long bestJ, UINT pairFlags)
{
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

} // namespace

UINT ResyncTokens(CSegTok& first, CSegTok& second)
{
    TokensAhead a;
    TokensAhead b;
    if (!a.Open(first) || !b.Open(second))
        return ResyncTokensByWalk(first, second);
    long bestI = -1;
    long bestJ = -1;
    UINT pairFlags = 0;
    FindNearestPair(a, b, bestI, bestJ, pairFlags);
    return MoveToPair(first, second, bestI, bestJ, pairFlags);
}

UINT ResyncTokensByWalk(CSegTok& first, CSegTok& second)
{
    long bestI = -1;
    long bestJ = -1;
    UINT pairFlags = 0;
    WalkNearestPair(first, second, bestI, bestJ, pairFlags);
    return MoveToPair(first, second, bestI, bestJ, pairFlags);
}
