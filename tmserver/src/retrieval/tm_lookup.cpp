// The two database steps of a fuzzy search: the postings of the query's
// words read from the source language's index (slot 4), and the texts of
// the next group of candidates (slot 3).
#include "tmserver/tmengine.h"

#include "dao/dao.h"
#include "tmserver/tmdatasets.h"
#include "tmserver/tmpostings.h"
#include "tmserver/tmwordlist.h"

namespace {

constexpr UINT kUtf8 = 65001;

} // namespace

void CTMEngine::LookupIndexWords(CTMWordList& query)
{
    CTMSearchWords* pWords = m_pSearchWords.get();
    if (pWords == NULL)
        return;
    const CString strLang = pWords->Language();
    try {
        if (!OpenIndexTableCursor(strLang, FALSE))
            return;
    } catch (CDaoException* e) {
        // No index: no postings, no message.
        e->Delete();
        CloseRecordset(m_pIndexSet);
        m_strIndexSetKey.Empty();
        return;
    }
    // A word is read from the index once for as long as neither this engine
    // nor anybody else changed the file.
    CheckIndexCache();
    for (int i = 0; i < query.GetWordListSize(); ++i) {
        const CString strWord = query.GetWord(i, kUtf8);
        if (pWords->Find(strWord) != NULL)
            continue;
        pWords->Add(strWord, ReadIndexWord(strLang, strWord, TRUE).pPostings);
    }
}

void CTMEngine::LoadNextResults(LPCSTR lpszSourceLang)
{
    // Texts read before the memory changed may be of units that are gone.
    const ULONGLONG nStamp = m_pDatabase->GetChangeStamp();
    if (nStamp != m_nTextsStamp) {
        ResetTextCache();
        m_nTextsStamp = nStamp;
    }
    // A group whose units all lost their texts gives no result: the next
    // group may.
    while (m_results.empty() && m_nNextCandidate < m_candidates.size())
        LoadCandidateTexts(lpszSourceLang);
}

void CTMEngine::LoadCandidateTexts(LPCSTR lpszSourceLang)
{
    if (m_nNextCandidate >= m_candidates.size())
        return;
    const long nGroup = m_pScores[m_candidates[m_nNextCandidate]].nMatched;
    const size_t nGroupStart = m_nNextCandidate;
    std::vector<LONG> toLoad;
    while (m_nNextCandidate < m_candidates.size()) {
        const LONG nTID = m_candidates[m_nNextCandidate];
        if (nTID > 0 && nTID < m_nScoreArraySize && m_pScores[nTID].nMatched != nGroup)
            break;
        ++m_nNextCandidate;
        if (nTID <= 0 || nTID >= m_nScoreArraySize)
            continue;
        POSITION pos = NULL;
        if (m_textCacheMap.Lookup(nTID, pos))
            m_results.push_back(*m_textCache.GetAt(pos));
        else
            toLoad.push_back(nTID);
    }
    if (toLoad.empty())
        return;
    if (m_prefetched.find(toLoad.front()) == m_prefetched.end())
        PrefetchCandidateTexts(lpszSourceLang, nGroupStart);
    // In score order, which the rows of the query do not keep.
    for (LONG nTID : toLoad) {
        const auto found = m_prefetched.find(nTID);
        if (found == m_prefetched.end())
            continue;
        m_results.push_back(found->second);
        m_textCacheMap.SetAt(nTID, m_textCache.AddTail(new TMCandidateText(found->second)));
        m_prefetched.erase(found);
    }
}

void CTMEngine::PrefetchCandidateTexts(LPCSTR lpszSourceLang, size_t nFrom)
{
    // The texts of this group and the groups after it, with one query: a
    // search returns about ten candidates in a few groups.
    m_prefetched.clear();
    std::vector<LONG> ids;
    for (size_t i = nFrom; i < m_candidates.size(); ++i) {
        const LONG nTID = m_candidates[i];
        POSITION pos = NULL;
        if (nTID > 0 && nTID < m_nScoreArraySize && !m_textCacheMap.Lookup(nTID, pos))
            ids.push_back(nTID);
    }
    if (ids.empty())
        return;
    CTMDataSet rows(m_pDatabase);
    OpenUnitTexts(rows, lpszSourceLang, ids);
    for (; !rows.IsEOF(); rows.MoveNext()) {
        TMCandidateText& text = m_prefetched[rows.m_TranslationID];
        text.nTID = rows.m_TranslationID;
        text.nWordCount = rows.m_NoOfWords;
        text.nCodePage = rows.m_CodePage;
        text.strText = rows.m_TextString;
    }
}
