// Scoring the units of the search tree's postings by the words they share
// with the query, inside the word-count window, and choosing the groups
// that come back.
#include "engine/tmengine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "tm_word_window.h"
#include "tmserver/tmoptions.h"
#include "index/tmpostinglist.h"
#include "wordtree/tmwordlist.h"

namespace {

constexpr UINT kUtf8 = 65001;
constexpr int kHistogramSize = 30;
// The best groups hold at least this many units, unless fewer qualify.
constexpr long kGroupCandidates = 10;

} // namespace

TMWordWindow TMWordWindowOf(int nQueryWords, double dAcceptance)
{
    TMWordWindow window;
    window.dLow = std::floor(nQueryWords * (dAcceptance / 100));
    // An acceptance of 0 (or below) sets no upper bound: 100 / 0 would.
    window.dHigh = dAcceptance > 0 ? std::ceil(nQueryWords * (100 / dAcceptance))
                                   : std::numeric_limits<double>::infinity();
    if (!(window.dLow >= 1))
        window.dLow = 1;
    if (!(window.dHigh >= 1))
        window.dHigh = 1;
    return window;
}

void CTMEngine::ScoreCandidates(CTMWordList& query, double dAcceptance)
{
    const int nQueryWords = query.WordCount();
    const TMWordWindow window = TMWordWindowOf(nQueryWords, dAcceptance);
    const bool bWindow = (m_nOptions & (TMOPT_NO_WORD_WINDOW | TMOPT_TEXT_SEARCH)) == 0 && nQueryWords != 0;
    // The bounds are whole numbers (or no upper bound): compared as such.
    const long nLow = static_cast<long>(window.dLow);
    const long nHigh = window.dHigh < 0x10000 ? static_cast<long>(window.dHigh) : 0x10000;

    CTMFuzzySearch& search = m_search;
    if (!search.HasScoreArray())
        search.EnsureScoreArray(WantedScoreArraySize());
    search.StartScoring();
    long histogram[kHistogramSize] = {};
    const auto bucket = [](long nMatched) { return nMatched < kHistogramSize ? nMatched : kHistogramSize - 1; };

    const auto scoreOne = [&](const TMWordPosting& posting, long nInQuery) {
        const LONG nTID = posting.nTransID;
        const WORD nWords = posting.nWordCount;
        const WORD nOccurrences = posting.nOccurrences;
        if (nTID <= 0)
            return;
        if (!search.Fits(nTID)) {
            search.EnsureScoreArray(WantedScoreArraySize());
            if (!search.Fits(nTID))
                return;
        }
        TMScore& score = search.ScoreOf(nTID);
        const long nShared = std::min<long>(nInQuery, nOccurrences);
        if (score.nMatched != 0) {
            --histogram[bucket(score.nMatched)];
            score.nMatched = static_cast<WORD>(std::min<long>(score.nMatched + nShared, 0xFFFF));
            ++histogram[bucket(score.nMatched)];
            return;
        }
        if (bWindow && (nWords < nLow || nWords > nHigh))
            return;
        score.nWords = nWords;
        score.nMatched = static_cast<WORD>(nShared);
        score.nDifference = static_cast<WORD>(std::min(std::abs(static_cast<long>(nWords) - nQueryWords), 0xFFFFL));
        search.m_candidates.push_back(nTID);
        ++histogram[bucket(nShared)];
    };
    const CTMSearchWords* pWords = search.m_pWords.get();
    for (int i = 0; pWords != NULL && i < query.GetWordListSize(); ++i) {
        const TMPostingList* pPostings = pWords->Find(query.GetWord(i, kUtf8));
        if (pPostings == NULL)
            continue;
        const long nInQuery = query.GetOccurrences(i);
        // A posting outside the window counts only for a unit that is a
        // candidate already, through another word's posting inside it:
        // none such where the unit has one word count in all its postings.
        const size_t nAt = static_cast<size_t>(i);
        if (bWindow && nAt < search.m_scanWithin.size() && search.m_scanWithin[nAt]) {
            for (const TMWordPosting& posting : pPostings->OrderedWithin(nLow, nHigh))
                scoreOne(posting, nInQuery);
            for (const TMWordPosting& posting : pPostings->Unordered())
                scoreOne(posting, nInQuery);
        } else {
            for (const TMWordPosting& posting : pPostings->All())
                scoreOne(posting, nInQuery);
        }
    }
    search.EndScoring();

    long nThreshold = 0;
    long nSum = 0;
    for (long t = kHistogramSize - 1; t >= 0; --t) {
        nSum += histogram[t];
        if (nSum > kGroupCandidates) {
            nThreshold = t;
            break;
        }
    }
    SelectCandidates(nThreshold);
}

void CTMEngine::SelectCandidates(long nThreshold)
{
    std::vector<LONG>& candidates = m_search.m_candidates;
    if (candidates.size() < 2)
        return;
    const CTMFuzzySearch& search = m_search;
    std::vector<LONG> kept;
    kept.reserve(candidates.size());
    for (LONG nTID : candidates) {
        if (search.Fits(nTID) && search.ScoreOf(nTID).nMatched >= nThreshold)
            kept.push_back(nTID);
    }
    const auto better = [&search](LONG a, LONG b) {
        const TMScore& x = search.ScoreOf(a);
        const TMScore& y = search.ScoreOf(b);
        if (x.nMatched != y.nMatched)
            return x.nMatched > y.nMatched;
        if (x.nDifference != y.nDifference)
            return x.nDifference < y.nDifference;
        return a > b;
    };
    // Only the first ten and the units that tie with the best are wanted:
    // no full sort of what may be most of the memory.
    const auto tenth = kept.begin() + std::min<ptrdiff_t>(static_cast<ptrdiff_t>(kept.size()), kGroupCandidates);
    std::nth_element(kept.begin(), tenth, kept.end(), better);
    std::sort(kept.begin(), tenth, better);
    if (tenth != kept.end()) {
        const long nBest = search.ScoreOf(kept[0]).nMatched;
        const auto tiesEnd = std::partition(tenth, kept.end(),
                                            [&search, nBest](LONG nTID) { return search.ScoreOf(nTID).nMatched == nBest; });
        std::sort(tenth, tiesEnd, better);
        kept.erase(tiesEnd, kept.end());
    }
    candidates.swap(kept);
}
