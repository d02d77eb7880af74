// CConcordanceEngine: one concordance search of the open memory. The memory
// proposes candidates through its word index; the engine scores each one
// by its longest run of consecutive search words, keeps the best in score
// order and writes them into the two result lists: the searched language
// with the matched words enclosed in tag items, the other language as
// plain text. Made on the stack for one search.
#pragma once

#include <vector>

#include "afx/collections.h"
#include "afx/cstring.h"
#include "textcore/ustring.h"

class CUndoSegList;
class IK63TMObj;
class IK63TMOObj;

class CConcordanceEngine {
public:
    CConcordanceEngine(IK63TMObj* pTMObj, IK63TMOObj* pTMOObj, int bUseODBC);

    // Fills hitList (searched language), otherList and scores (element 0
    // stays 0.0, element k is hit k's score). Non-zero when a hit was kept.
    int ConcordanceSearch(CUndoSegList& hitList, CUndoSegList& otherList, CArray<double, double>& scores,
                          const CUString& text, const CString& language, const CString& otherLanguage,
                          long codePage, long otherCodePage, double dMinMatch, double dMaxHits);

    // Scores a candidate against the words of the last search text set by
    // SetSearchText or ConcordanceSearch; non-zero when it reaches
    // dMinMatch. The matched positions and the word offsets stay for
    // AddHighlightedHit.
    int ScoreCandidate(const CUString& candidate, const CString& language, long codePage, double dMinMatch,
                       double& dScore);
    // The words of text, lower-cased and stripped of punctuation; every
    // kana and ideograph is a word of its own. With bRecordOffsets the
    // start and length of each word in text are kept.
    int Tokenize(const CUString& text, std::vector<CUString>& words, const CString& language, long codePage,
                 int bRecordOffsets);
    // The candidate of the last ScoreCandidate as items of hit nHit, the
    // matched words between an opening and a closing tag item; before
    // posBefore, or at the end when it is NULL.
    void AddHighlightedHit(CUndoSegList& list, POSITION posBefore, long nHit, const CUString& candidate);

    void SetSearchText(const CUString& text, const CString& language, long codePage);
    const std::vector<int>& MatchedPositions() const { return m_matched; }

private:
    template <class Memory>
    void Collect(Memory& memory, CUndoSegList& hitList, CUndoSegList& otherList, CArray<double, double>& scores,
                 const CUString& text, const CString& language, const CString& otherLanguage, long codePage,
                 double dMinMatch, double dMaxHits);

    IK63TMObj* m_pTMObj;
    IK63TMOObj* m_pTMOObj;
    int m_bUseODBC;

    std::vector<CUString> m_words;
    std::vector<int> m_matched;
    std::vector<int> m_wordStart;
    std::vector<int> m_wordLength;
};
