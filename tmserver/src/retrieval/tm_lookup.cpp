// The two database steps of a fuzzy search: the postings of the query's
// words read from the source language's index (LookupIndexWords), and the
// texts of the next group of candidates (LoadCandidateTexts).
#include "engine/tmengine.h"

#include "dao/dao.h"
#include "dao/ownchanges.h"
#include "recordsets/tmdatasets.h"
#include "index/tmpostinglist.h"
#include "wordtree/tmwordlist.h"

namespace {

constexpr UINT kUtf8 = 65001;

} // namespace

void CTMEngine::LookupIndexWords(CTMWordList& query)
{
    m_search.m_scanWithin.clear();
    CTMSearchWords* pWords = m_search.m_pWords.get();
    if (pWords == NULL)
        return;
    const CString strLang = pWords->Language();
    try {
        if (!OpenIndexTableCursor(strLang, FALSE))
            return;
    } catch (CDaoException* e) {
        m_pIndexSet.Close();
        // A file another user holds past the lock wait is no empty index:
        // the look-up fails and says why.
        if (e->m_pErrorInfo != NULL && e->m_pErrorInfo->m_lErrorCode == daoErrLocked)
            throw;
        // No index: no postings, no message.
        e->Delete();
        return;
    }
    // A word is read from the index once for as long as neither this engine
    // nor anybody else changed the file.
    CheckIndexCache();
    // A word's units outside the word-count window may be left unscanned
    // when none of them has another word count in another word's postings.
    // That is known of the postings the cache holds now or, for words kept
    // between searches (read before and after changes), of those kept.
    std::vector<BYTE> within(static_cast<size_t>(query.GetWordListSize()), FALSE);
    bool bAllCurrent = true;
    for (int i = 0; i < query.GetWordListSize(); ++i) {
        const CString strWord = query.GetWord(i, kUtf8);
        if (pWords->Find(strWord) == NULL)
            pWords->Add(strWord, ReadIndexWord(strLang, strWord, TRUE).pPostings);
        const TMPostingList* pPostings = pWords->Find(strWord);
        if (pPostings == NULL)
            continue;
        if (pWords->IsKept()) {
            within[static_cast<size_t>(i)] = pWords->IsRegular(strWord);
            continue;
        }
        TMCachedWord* pCached = m_indexCache.Find(strLang, strWord);
        if (pCached == NULL || pCached->pPostings.get() != pPostings)
            bAllCurrent = false;
        else
            within[static_cast<size_t>(i)] = m_indexCache.IsRegular(strLang, *pCached);
    }
    if (bAllCurrent)
        m_search.m_scanWithin.swap(within);
}

void CTMEngine::LoadNextResults(LPCSTR lpszSourceLang, BOOL bSameSearch)
{
    CTMFuzzySearch& search = m_search;
    if (!search.HasCandidatesLeft())
        return;
    // Texts read before the memory changed may be of units that are gone.
    // Once a search has read its texts, only this engine's own changes (a
    // unit deleted between the calls) make it read them again.
    const ULONGLONG nOwnChanges = DaoOwnChanges(*m_pDatabase);
    if (!bSameSearch || nOwnChanges != search.m_nOwnChanges) {
        const ULONGLONG nStamp = m_pDatabase->GetChangeStamp();
        if (nStamp != search.m_nTextsStamp) {
            search.ResetTexts();
            search.m_nTextsStamp = nStamp;
        }
        if (nOwnChanges != search.m_nOwnChanges)
            search.ForgetTranslations();
        search.m_nOwnChanges = nOwnChanges;
    }
    // A group whose units all lost their texts gives no result: the next
    // group may.
    while (search.m_results.empty() && search.HasCandidatesLeft())
        LoadCandidateTexts(lpszSourceLang);
}

void CTMEngine::LoadCandidateTexts(LPCSTR lpszSourceLang)
{
    CTMFuzzySearch& search = m_search;
    const std::vector<LONG>& candidates = search.m_candidates;
    if (!search.HasCandidatesLeft())
        return;
    const long nGroup = search.ScoreOf(candidates[search.m_nNextCandidate]).nMatched;
    const size_t nGroupStart = search.m_nNextCandidate;
    std::vector<LONG> toLoad;
    while (search.HasCandidatesLeft()) {
        const LONG nTID = candidates[search.m_nNextCandidate];
        if (search.Fits(nTID) && search.ScoreOf(nTID).nMatched != nGroup)
            break;
        ++search.m_nNextCandidate;
        if (!search.Fits(nTID))
            continue;
        const auto cached = search.m_textCache.find(nTID);
        if (cached != search.m_textCache.end())
            search.m_results.push_back(cached->second);
        else
            toLoad.push_back(nTID);
    }
    if (toLoad.empty())
        return;
    if (search.m_prefetched.find(toLoad.front()) == search.m_prefetched.end())
        PrefetchCandidateTexts(lpszSourceLang, nGroupStart);
    // In score order, which the rows of the query do not keep.
    for (LONG nTID : toLoad) {
        const auto found = search.m_prefetched.find(nTID);
        if (found == search.m_prefetched.end())
            continue;
        search.m_results.push_back(found->second);
        search.m_textCache.emplace(nTID, found->second);
        search.m_prefetched.erase(found);
    }
}

void CTMEngine::PrefetchTranslations(LPCSTR lpszTargetLang)
{
    CTMFuzzySearch& search = m_search;
    search.ForgetTranslations();
    std::vector<LONG> ids;
    for (LONG nTID : search.m_candidates) {
        if (search.Fits(nTID))
            ids.push_back(nTID);
    }
    if (ids.empty())
        return;
    // One query for all of them, in the search's read: sought one by one
    // they cost more.
    try {
        CTMDataSet rows(m_pDatabase);
        OpenUnitTexts(rows, lpszTargetLang, ids);
        // A candidate without a row here has no translation.
        for (LONG nTID : ids)
            search.m_translations[nTID];
        for (; !rows.IsEOF(); rows.MoveNext()) {
            TMCandidateText& text = search.m_translations[rows.m_TranslationID];
            text.nTID = rows.m_TranslationID;
            text.nCodePage = rows.m_CodePage;
            text.strText = rows.m_TextString;
        }
    } catch (CDaoException* e) {
        e->Delete();
        search.ForgetTranslations();
    }
}

CTMDataSet& CTMEngine::MatchTextSet(const CString& strLang)
{
    const CString key = strLang + "|match";
    if (!m_pMatchTextSet.IsOpenFor(key)) {
        CTMDataSet& set = m_pMatchTextSet.Make(m_pDatabase);
        set.m_bCheckCacheForDirtyFields = FALSE;
        set.Open(DataTableName(strLang), 0, TMDATA_ALL, TRUE);
        set.SetCurrentIndex("DataIndex");
        m_pMatchTextSet.SetKey(key);
    }
    return *m_pMatchTextSet;
}

void CTMEngine::PrefetchCandidateTexts(LPCSTR lpszSourceLang, size_t nFrom)
{
    // The texts of this group and the groups after it, with one query: a
    // search returns about ten candidates in a few groups.
    CTMFuzzySearch& search = m_search;
    search.m_prefetched.clear();
    std::vector<LONG> ids;
    for (size_t i = nFrom; i < search.m_candidates.size(); ++i) {
        const LONG nTID = search.m_candidates[i];
        if (search.Fits(nTID) && search.m_textCache.find(nTID) == search.m_textCache.end())
            ids.push_back(nTID);
    }
    if (ids.empty())
        return;
    CTMDataSet rows(m_pDatabase);
    OpenUnitTexts(rows, lpszSourceLang, ids);
    for (; !rows.IsEOF(); rows.MoveNext()) {
        TMCandidateText& text = search.m_prefetched[rows.m_TranslationID];
        text.nTID = rows.m_TranslationID;
        text.nWordCount = rows.m_NoOfWords;
        text.nCodePage = rows.m_CodePage;
        text.strText = rows.m_TextString;
    }
}
