// Scoring the units of the search tree's postings by the words they share
// with the query, inside the word-count window, and choosing the groups
// that come back.
#include "tmserver/tmengine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "tm_word_window.h"
#include "tmserver/tmoptions.h"
#include "tmserver/tmpostings.h"
#include "tmserver/tmwordlist.h"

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

void CTMEngine::GrowScoreArray(long nSize)
{
    if (nSize <= 0)
        nSize = 100;
    TMScore* pScores = new TMScore[static_cast<size_t>(nSize)]();
    if (m_pScores != NULL)
        std::memcpy(pScores, m_pScores, sizeof(TMScore) * static_cast<size_t>(std::min(nSize, m_nScoreArraySize)));
    delete[] m_pScores;
    m_pScores = pScores;
    m_nScoreArraySize = nSize;
}

void CTMEngine::ScoreCandidates(CTMWordList& query, double dAcceptance)
{
    const int nQueryWords = query.WordCount();
    const TMWordWindow window = TMWordWindowOf(nQueryWords, dAcceptance);
    const bool bWindow = (m_nOptions & (TMOPT_NO_WORD_WINDOW | TMOPT_TEXT_SEARCH)) == 0 && nQueryWords != 0;
    // The bounds are whole numbers (or no upper bound): compared as such.
    const long nLow = static_cast<long>(window.dLow);
    const long nHigh = window.dHigh < 0x10000 ? static_cast<long>(window.dHigh) : 0x10000;

    if (m_pScores == NULL) {
        SizeScoreArray();
        const long nSize = m_nScoreArraySize;
        m_nScoreArraySize = 0;
        GrowScoreArray(nSize);
    }
    // Only the entries the last scoring wrote are not zero: zeroing them and
    // not the whole array keeps a search's work bounded by its postings,
    // whatever the size of the memory.
    for (LONG nTID : m_scoredIds) {
        if (nTID > 0 && nTID < m_nScoreArraySize)
            m_pScores[nTID] = TMScore();
    }
    m_scoredIds.clear();
    m_candidates.clear();
    m_nNextCandidate = 0;
    long histogram[kHistogramSize] = {};
    const auto bucket = [](long nMatched) { return nMatched < kHistogramSize ? nMatched : kHistogramSize - 1; };

    const CTMSearchWords* pWords = m_pSearchWords.get();
    for (int i = 0; pWords != NULL && i < query.GetWordListSize(); ++i) {
        const TMPostings* pPostings = pWords->Find(query.GetWord(i, kUtf8));
        if (pPostings == NULL)
            continue;
        const long nInQuery = query.GetOccurrences(i);
        for (const TMWordPosting& posting : *pPostings) {
            const LONG nTID = posting.nTransID;
            const WORD nWords = posting.nWordCount;
            const WORD nOccurrences = posting.nOccurrences;
            if (nTID <= 0)
                continue;
            if (nTID >= m_nScoreArraySize) {
                const long nOldSize = m_nScoreArraySize;
                SizeScoreArray();
                const long nNewSize = std::max(m_nScoreArraySize, nOldSize);
                m_nScoreArraySize = nOldSize;
                GrowScoreArray(nNewSize);
                if (nTID >= m_nScoreArraySize)
                    continue;
            }
            TMScore& score = m_pScores[nTID];
            const long nShared = std::min<long>(nInQuery, nOccurrences);
            if (score.nMatched != 0) {
                --histogram[bucket(score.nMatched)];
                score.nMatched = static_cast<WORD>(std::min<long>(score.nMatched + nShared, 0xFFFF));
                ++histogram[bucket(score.nMatched)];
                continue;
            }
            if (bWindow && (nWords < nLow || nWords > nHigh))
                continue;
            score.nWords = nWords;
            score.nMatched = static_cast<WORD>(nShared);
            score.nDifference = static_cast<WORD>(std::min(std::abs(static_cast<long>(nWords) - nQueryWords), 0xFFFFL));
            m_candidates.push_back(nTID);
            ++histogram[bucket(nShared)];
        }
    }

    m_scoredIds = m_candidates;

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
    if (m_candidates.size() < 2)
        return;
    std::vector<LONG> kept;
    kept.reserve(m_candidates.size());
    for (LONG nTID : m_candidates) {
        if (nTID > 0 && nTID < m_nScoreArraySize && m_pScores[nTID].nMatched >= nThreshold)
            kept.push_back(nTID);
    }
    const TMScore* pScores = m_pScores;
    const auto better = [pScores](LONG a, LONG b) {
        const TMScore& x = pScores[a];
        const TMScore& y = pScores[b];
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
        const long nBest = pScores[kept[0]].nMatched;
        const auto tiesEnd =
            std::partition(tenth, kept.end(), [pScores, nBest](LONG nTID) { return pScores[nTID].nMatched == nBest; });
        std::sort(tenth, tiesEnd, better);
        kept.erase(tiesEnd, kept.end());
    }
    m_candidates.swap(kept);
}
