// CTMFuzzySearch: what an engine's fuzzy search keeps from one
// GetFirstIndexMatch to the next, in one place: the score array, the
// candidates in score order, the texts loaded and waiting to be returned,
// the text cache and the postings of the query words read so far. A reader
// of the retrieval code sees here all that a search may touch.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "afx/cstring.h"
#include "win/types.h"

class CTMSearchWords;

// Language codes travel in buffers of this size (a longer code counts as empty).
constexpr int kTMLangCodeSize = 10;

// A text loaded for a fuzzy candidate, kept in the search's cache.
struct TMCandidateText {
    LONG nTID = 0;
    LONG nWordCount = 0;
    LONG nCodePage = 0;
    CString strText; // as stored
};

// One unit's entry in the score array, found by its translation id: the
// unit's word count from its posting, the words it shares with the query,
// and how far its word count lies from the query's. Small, so that the
// entries a search touches stay in the processor's cache.
struct TMScore {
    WORD nWords = 0;
    WORD nMatched = 0;
    WORD nDifference = 0;
};

class CTMFuzzySearch {
public:
    CTMFuzzySearch();
    ~CTMFuzzySearch();
    CTMFuzzySearch(const CTMFuzzySearch&) = delete;
    CTMFuzzySearch& operator=(const CTMFuzzySearch&) = delete;

    // ---- the score array, by translation id --------------------------------
    // At least nSize entries (100 when nSize is not positive); the entries
    // there stay. It only grows.
    void EnsureScoreArray(long nSize);
    BOOL HasScoreArray() const { return !m_scores.empty(); }
    long ScoreArraySize() const { return static_cast<long>(m_scores.size()); }
    BOOL Fits(LONG nTID) const { return nTID > 0 && nTID < ScoreArraySize(); }
    TMScore& ScoreOf(LONG nTID) { return m_scores[static_cast<size_t>(nTID)]; }
    const TMScore& ScoreOf(LONG nTID) const { return m_scores[static_cast<size_t>(nTID)]; }
    // Zeroes the entries the last scoring wrote (only those: a search's work
    // stays bounded by its postings, whatever the size of the memory) and
    // empties the candidate list.
    void StartScoring();
    // The scored candidates become the ones to zero at the next scoring.
    void EndScoring() { m_scoredIds = m_candidates; }
    // The same, leaving only the given candidates (taken) to choose from:
    // those not among them cannot be chosen.
    void EndScoring(std::vector<LONG>& chosenFrom)
    {
        m_scoredIds.swap(m_candidates);
        m_candidates.swap(chosenFrom);
    }

    // ---- candidates and results -----------------------------------------------
    // Translation ids in score order; m_nNextCandidate is the first whose
    // text is not loaded yet.
    std::vector<LONG> m_candidates;
    size_t m_nNextCandidate = 0;
    BOOL HasCandidatesLeft() const { return m_nNextCandidate < m_candidates.size(); }
    // Loaded texts waiting to be returned, and the one last returned.
    std::deque<TMCandidateText> m_results;
    LONG m_nCurrentCandidate = 0;
    // Empties the results and the candidates of the last search.
    void Start();

    // ---- texts ----------------------------------------------------------------
    // Texts loaded by earlier groups (and, with the option that keeps them,
    // earlier searches), by translation id.
    std::unordered_map<LONG, TMCandidateText> m_textCache;
    // The texts of the search's later groups, read with the first group's;
    // each leaves for the results (and the cache) when its group is loaded.
    std::map<LONG, TMCandidateText> m_prefetched;
    // The memory's change stamp when the texts above were read, and the
    // database's own changes then.
    ULONGLONG m_nTextsStamp = 0;
    ULONGLONG m_nOwnChanges = 0;
    // The translations of the search's candidates, read with the first
    // group's texts, by translation id; an entry with nTID 0 is a candidate
    // without one. Good while the database's own changes stay m_nOwnChanges.
    std::unordered_map<LONG, TMCandidateText> m_translations;
    void ResetTexts();
    // Empties m_translations entry by entry: clear() would wipe every bucket
    // a large search made it grow, at every search.
    void ForgetTranslations() { m_translations.erase(m_translations.begin(), m_translations.end()); }

    // ---- the query words' postings --------------------------------------------
    std::unique_ptr<CTMSearchWords> m_pWords;
    // Per query word, in list order: TRUE when the search need scan only
    // the word's postings inside the word-count window (LookupIndexWords).
    std::vector<BYTE> m_scanWithin;

    // The languages of the last GetFirstIndexMatch.
    char m_szSourceLang[kTMLangCodeSize];
    CString m_strTargetLang;

    // Everything, as after construction.
    void Reset();

private:
    std::vector<TMScore> m_scores;
    // The units the last scoring gave an entry of the score array.
    std::vector<LONG> m_scoredIds;
};
