// Scoring the units of the search tree's postings by the words they share
// with the query, inside the word-count window, and choosing the groups
// that come back.
#include "engine/tmengine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>
#include <vector>

#include "tm_word_window.h"
#include "tmserver/tmoptions.h"
#include "index/tmpostinglist.h"
#include "wordtree/tmwordlist.h"

namespace {

constexpr UINT kUtf8 = 65001;
constexpr int kHistogramSize = 30;
// The best groups hold at least this many units, unless fewer qualify.
constexpr long kGroupCandidates = 10;

long Bucket(long nMatched)
{
    return nMatched < kHistogramSize ? nMatched : kHistogramSize - 1;
}

// One query word of a search, with the postings it scans.
struct TMScoredWord {
    const TMPostingList* pPostings;
    long nInQuery;
    // Whether only the postings inside the window are scanned: the ordered
    // ones there and the unordered ones.
    bool bWithin;
    std::span<const TMWordPosting> within;
    size_t Scanned() const { return within.size() + pPostings->Unordered().size(); }
};

// The score array, the candidate list and the histogram of matched counts
// as the postings of the query words are scored into them.
class CTMCandidateScorer {
public:
    CTMCandidateScorer(CTMEngine& engine, CTMFuzzySearch& search, int nQueryWords, bool bWindow, long nLow,
                       long nHigh)
        : m_engine(engine), m_search(search), m_nQueryWords(nQueryWords), m_bWindow(bWindow), m_nLow(nLow),
          m_nHigh(nHigh)
    {
    }

    void ScoreAll(std::span<const TMWordPosting> postings, long nInQuery)
    {
        for (const TMWordPosting& posting : postings)
            Score(posting, nInQuery);
    }
    // Only units that are candidates already.
    void AddToCandidates(std::span<const TMWordPosting> postings, long nInQuery)
    {
        for (const TMWordPosting& posting : postings) {
            if (m_search.Fits(posting.nTransID) && m_search.ScoreOf(posting.nTransID).nMatched != 0)
                Score(posting, nInQuery);
        }
    }
    void Add(const TMWordPosting& posting, long nInQuery) { Score(posting, nInQuery); }

    // The lowest matched count of the best groups (the running sum of the
    // histogram from the top passes kGroupCandidates there); 0 when fewer
    // units are scored. Scoring more postings never lowers it.
    long Threshold() const
    {
        long nSum = 0;
        for (long t = kHistogramSize - 1; t >= 0; --t) {
            nSum += m_histogram[t];
            if (nSum > kGroupCandidates)
                return t;
        }
        return 0;
    }

private:
    [[gnu::always_inline]] void Score(const TMWordPosting& posting, long nInQuery)
    {
        const LONG nTID = posting.nTransID;
        const WORD nWords = posting.nWordCount;
        if (nTID <= 0)
            return;
        if (!m_search.Fits(nTID)) {
            m_search.EnsureScoreArray(m_engine.WantedScoreArraySize());
            if (!m_search.Fits(nTID))
                return;
        }
        TMScore& score = m_search.ScoreOf(nTID);
        const long nShared = std::min<long>(nInQuery, posting.nOccurrences);
        if (score.nMatched != 0) {
            --m_histogram[Bucket(score.nMatched)];
            score.nMatched = static_cast<WORD>(std::min<long>(score.nMatched + nShared, 0xFFFF));
            ++m_histogram[Bucket(score.nMatched)];
            return;
        }
        if (m_bWindow && (nWords < m_nLow || nWords > m_nHigh))
            return;
        score.nWords = nWords;
        score.nMatched = static_cast<WORD>(nShared);
        score.nDifference = static_cast<WORD>(std::min(std::abs(static_cast<long>(nWords) - m_nQueryWords), 0xFFFFL));
        m_search.m_candidates.push_back(nTID);
        ++m_histogram[Bucket(nShared)];
    }

    CTMEngine& m_engine;
    CTMFuzzySearch& m_search;
    const long m_nQueryWords;
    const bool m_bWindow;
    const long m_nLow;
    const long m_nHigh;
    long m_histogram[kHistogramSize] = {};
};

// Scores the words rarest first. A unit a word shares with the query gets at
// most the word's occurrences in the query: once the words left could not
// lift a unit that is no candidate yet to the threshold, they only add to
// the candidates that can still reach it, each posting found by the unit's
// word count and id. Every unit whose count reaches the final threshold
// gets its full count, so the chosen candidates and their order stay those
// of scoring every posting. FALSE when every word was scored whole; TRUE
// with the candidates that can reach the threshold in `live` otherwise.
bool ScoreRarestFirst(CTMCandidateScorer& scorer, CTMFuzzySearch& search, std::vector<TMScoredWord>& words,
                      std::vector<LONG>& live)
{
    std::stable_sort(words.begin(), words.end(),
                     [](const TMScoredWord& a, const TMScoredWord& b) { return a.Scanned() < b.Scanned(); });
    long nLeft = 0; // the most the words not scored yet can add to a unit
    for (const TMScoredWord& word : words)
        nLeft += word.nInQuery;
    size_t w = 0;
    for (; w < words.size() && nLeft >= scorer.Threshold(); ++w) {
        scorer.ScoreAll(words[w].within, words[w].nInQuery);
        scorer.ScoreAll(words[w].pPostings->Unordered(), words[w].nInQuery);
        nLeft -= words[w].nInQuery;
    }
    if (w == words.size())
        return false;
    const auto cannotReach = [&search, &nLeft, &scorer] {
        return [&search, nLeft, nThreshold = scorer.Threshold()](LONG nTID) {
            return search.ScoreOf(nTID).nMatched + nLeft < nThreshold;
        };
    };
    live.clear();
    std::remove_copy_if(search.m_candidates.begin(), search.m_candidates.end(), std::back_inserter(live),
                        cannotReach());
    constexpr size_t kSearchSteps = 20; // a binary search costs about as much as scanning this many postings
    for (; w < words.size(); ++w) {
        const TMScoredWord& word = words[w];
        if (live.size() * kSearchSteps < word.within.size()) {
            for (LONG nTID : live) {
                const TMWordPosting* pPosting = word.pPostings->FindOrdered(nTID, search.ScoreOf(nTID).nWords);
                if (pPosting != NULL)
                    scorer.Add(*pPosting, word.nInQuery);
            }
        } else {
            scorer.AddToCandidates(word.within, word.nInQuery);
        }
        scorer.AddToCandidates(word.pPostings->Unordered(), word.nInQuery);
        nLeft -= word.nInQuery;
        std::erase_if(live, cannotReach());
    }
    return true;
}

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
    CTMCandidateScorer scorer(*this, search, nQueryWords, bWindow, nLow, nHigh);

    // A posting outside the window counts only for a unit that is a
    // candidate already, through another word's posting inside it: none
    // such where every unit has one word count in all its postings. Then
    // the order of the words does not matter either.
    std::vector<TMScoredWord> words;
    bool bAllWithin = bWindow;
    const CTMSearchWords* pWords = search.m_pWords.get();
    for (int i = 0; pWords != NULL && i < query.GetWordListSize(); ++i) {
        const TMPostingList* pPostings = pWords->Find(query.GetWord(i, kUtf8));
        if (pPostings == NULL)
            continue;
        const size_t nAt = static_cast<size_t>(i);
        const bool bWithin = bWindow && nAt < search.m_scanWithin.size() && search.m_scanWithin[nAt];
        bAllWithin = bAllWithin && bWithin;
        words.push_back({pPostings, query.GetOccurrences(i), bWithin,
                         bWithin ? pPostings->OrderedWithin(nLow, nHigh) : std::span<const TMWordPosting>()});
    }
    // Only units that can reach the threshold need be chosen from.
    std::vector<LONG> reachable;
    bool bReachable = false;
    if (bAllWithin) {
        bReachable = ScoreRarestFirst(scorer, search, words, reachable);
    } else {
        for (const TMScoredWord& word : words) {
            if (word.bWithin) {
                scorer.ScoreAll(word.within, word.nInQuery);
                scorer.ScoreAll(word.pPostings->Unordered(), word.nInQuery);
            } else {
                scorer.ScoreAll(word.pPostings->All(), word.nInQuery);
            }
        }
    }
    if (bReachable)
        search.EndScoring(reachable);
    else
        search.EndScoring();
    SelectCandidates(scorer.Threshold());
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
