#include "retrieval/tmfuzzysearch.h"

#include <cstring>

#include "index/tmpostinglist.h"

namespace {

// The text cache is sized for a large memory's searches at once, so that it
// never rehashes while a client searches.
constexpr size_t kTextCacheBuckets = 100000;

} // namespace

CTMFuzzySearch::CTMFuzzySearch()
{
    std::memset(m_szSourceLang, 0, sizeof m_szSourceLang);
    m_textCache.reserve(kTextCacheBuckets);
}

CTMFuzzySearch::~CTMFuzzySearch() = default;

void CTMFuzzySearch::EnsureScoreArray(long nSize)
{
    if (nSize <= 0)
        nSize = 100;
    if (static_cast<size_t>(nSize) > m_scores.size())
        m_scores.resize(static_cast<size_t>(nSize));
}

void CTMFuzzySearch::StartScoring()
{
    for (LONG nTID : m_scoredIds) {
        if (Fits(nTID))
            ScoreOf(nTID) = TMScore();
    }
    m_scoredIds.clear();
    m_candidates.clear();
    m_nNextCandidate = 0;
}

void CTMFuzzySearch::Start()
{
    m_results.clear();
    m_prefetched.clear();
    ForgetTranslations();
    m_candidates.clear();
    m_nNextCandidate = 0;
    m_nCurrentCandidate = 0;
}

void CTMFuzzySearch::ResetTexts()
{
    // Erased entry by entry: clear() would wipe every one of the cache's
    // buckets, which costs more than a whole look-up when it holds a few
    // texts.
    m_textCache.erase(m_textCache.begin(), m_textCache.end());
    m_prefetched.clear();
    ForgetTranslations();
}

void CTMFuzzySearch::Reset()
{
    Start();
    ResetTexts();
    std::vector<TMScore>().swap(m_scores);
    m_scoredIds.clear();
    m_nTextsStamp = 0;
    m_pWords.reset();
    m_scanWithin.clear();
    std::memset(m_szSourceLang, 0, sizeof m_szSourceLang);
    m_strTargetLang.Empty();
}
