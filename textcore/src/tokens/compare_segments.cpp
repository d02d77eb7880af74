// The fuzzy score: the two streams are walked token by token; every
// difference costs a penalty, and the score is scaled by the share of tokens
// that matched.
#include "token_compare.h"

#include "textcore/delimsets.h"
#include "textcore/segcompare.h"
#include "textcore/segitemlist.h"
#include "textcore/segtok.h"

#include <algorithm>

namespace {

// Penalties in percent.
constexpr double kCasePenalty = 0.5;
constexpr double kPunctuationPenalty = 0.5;
constexpr double kJoinedPenalty = 0.5;
constexpr double kResyncPenalty = 1.0;
constexpr double kFirstSkippedMorePenalty = 2.0;
constexpr double kSecondSkippedMorePenalty = 1.0; // also a failed resynchronisation

// The running score, checked against the threshold after every penalty so
// that a poor candidate is dropped as soon as it cannot be accepted.
class RunningScore {
public:
    explicit RunningScore(double threshold) : m_dThreshold(threshold) {}

    // FALSE when the score has fallen below the threshold.
    bool Apply(double penalty)
    {
        const double factor = (100.0 - penalty) / 100.0;
        m_dScore = factor * m_dScore;
        return !(m_dScore < m_dThreshold);
    }
    bool ApplyIf(UINT flags, UINT flag, double penalty) { return (flags & flag) == 0 || Apply(penalty); }
    double Value() const { return m_dScore; }

private:
    double m_dScore = 100.0;
    double m_dThreshold;
};

} // namespace

double CompareSegments2(CSegTok& first, CSegTok& second, double threshold)
{
    RunningScore score(threshold);
    long matched = 0;
    bool lost = false;
    while (!lost && !(first.IsEOF() && second.IsEOF())) {
        const UINT r = CompareTokens(first, second);
        if ((r & TOK_MISMATCH) == 0) {
            matched++;
            if (!score.ApplyIf(r, TOK_PUNCT, kPunctuationPenalty) || !score.ApplyIf(r, TOK_CASE, kCasePenalty)
                || !score.ApplyIf(r, TOK_JOINED, kJoinedPenalty))
                return 0.0;
        } else {
            const UINT s = ResyncTokens(first, second);
            if (s & RESYNC_FOUND) {
                matched++;
                if (!score.Apply(kResyncPenalty) || !score.ApplyIf(s, TOK_PUNCT, kPunctuationPenalty)
                    || !score.ApplyIf(s, TOK_CASE, kCasePenalty)
                    || !score.ApplyIf(s, RESYNC_FIRST_MORE, kFirstSkippedMorePenalty)
                    || !score.ApplyIf(s, RESYNC_SECOND_MORE, kSecondSkippedMorePenalty))
                    return 0.0;
            }
            if (s & RESYNC_NONE) {
                if (!score.Apply(kSecondSkippedMorePenalty))
                    return 0.0;
                lost = true;
            }
        }
        first.Next();
        second.Next();
    }
    if (first.m_nTokens == 0)
        return 0.0;
    // Not checked against the threshold: the result may lie below it.
    const long most = std::max(first.m_nTokens, second.m_nTokens);
    return score.Value() * matched / static_cast<double>(most);
}

double CompareSegments(CSegTok& tokens, CSegItemList& items, long codePage, CString language,
                       double threshold)
{
    CSegTok first(tokens);
    CSegTok second(&items, g_szSeps, g_szPunct, codePage, language);
    return CompareSegments2(first, second, threshold);
}

double CompareSegments(CList<CSegment, CSegment&>& list1, CList<CSegment, CSegment&>& list2,
                       long codePage, CString language, double threshold, POSITION pos1,
                       POSITION pos2)
{
    CSegTok first(&list1, g_szSeps, g_szPunct, codePage, language, pos1);
    CSegTok second(&list2, g_szSeps, g_szPunct, codePage, language, pos2);
    return CompareSegments2(first, second, threshold);
}

double CompareSegments(CList<CSegment, CSegment&>& list, CList<CUString, CUString&>& strings,
                       long codePage, CString language, double threshold, POSITION pos)
{
    CSegTok first(&list, g_szSeps, g_szPunct, codePage, language, pos);
    CSegTok second(&strings, g_szSeps, g_szPunct, codePage, language);
    return CompareSegments2(first, second, threshold);
}
