// The fuzzy-search cursor of IK63TMObj: GetFirstIndexMatch runs the search
// and returns the first candidate, GetNextIndexMatch the others best group
// first, GetIndexMatchTranslation the translation of the candidate last
// returned, GetTranslationStringByID any unit's text in any language.
#include "object/tmdaoengine.h"

#include <cstring>

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "dao/ownchanges.h"
#include "object/tmbstr.h"
#include "recordsets/tmdatasets.h"
#include "engine/tmlanguages.h"
#include "tmserver/tmoptions.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "engine/tmtransaction.h"
#include "wordtree/tmwordlist.h"
#include "index/tmpostinglist.h"

namespace {

// These values are what the caller sees as "no match": TakeResult overwrites them only when a
// result is waiting.
void ZeroMatch(LONG* pnTID, LONG* pnWordCount, BSTR* pretval)
{
    *pnTID = 0;
    *pnWordCount = 0;
    *pretval = NULL;
}

} // namespace

STDMETHODIMP CTMDaoEngine::GetFirstIndexMatch(BSTR* bstrSrc, BSTR* bstrSrcLang, BSTR* bstrTranLang,
                                              double dAcceptanceScore, LONG* pnTID, LONG* pnWordCount,
                                              BSTR* pretval)
{
    ZeroMatch(pnTID, pnWordCount, pretval);
    return RunMethod(TMMethodEntry::Fresh().Uses(TMUsesBefore::WriteWhenDue), [&] {
        // Done before the database check, so that a search that fails leaves no earlier results to
        // return and no current candidate to translate.
        m_search.Start();
        if (!IsDatabaseOpen()) {
            ShowMessage(IDS_TM_SEARCH_FAILED, MB_ICONWARNING, 0);
            return;
        }
        static const WCHAR kEmpty[1] = {0};
        const WCHAR* pszSrc = bstrSrc != NULL && *bstrSrc != NULL ? *bstrSrc : kEmpty;
        FirstIndexMatch(pszSrc, TMLangCodeFromBSTR(bstrSrcLang), TMLangCodeFromBSTR(bstrTranLang),
                        dAcceptanceScore);
        // Also reached when FirstIndexMatch gave up early; the queue Start emptied is then still
        // empty and the zeroed outputs stand.
        TakeResult(pnTID, pnWordCount, pretval);
    });
}

void CTMDaoEngine::FirstIndexMatch(const WCHAR* pszSrc, LPCSTR lpszSrcLang, LPCSTR lpszTranLang,
                                   double dAcceptance)
{
    if (*lpszSrcLang == '\0' || *lpszTranLang == '\0' || std::strcmp(lpszSrcLang, lpszTranLang) == 0)
        return;
    const LCID lcid = TMGetLCID(lpszSrcLang);
    if (lcid == 0)
        return;
    CTMFuzzySearch& search = m_search;
    // Copies at most 9 of the 10 bytes. The last byte stays the zero set at construction or by
    // Reset, which ends the string.
    std::strncpy(search.m_szSourceLang, lpszSrcLang, kTMLangCodeSize - 1);
    search.m_strTargetLang = lpszTranLang;

    CTMWordList query(pszSrc, lcid, 0);
    const bool bKeep = (m_nOptions & TMOPT_KEEP_WORD_INDEX) != 0;
    const bool bOtherLanguage = search.m_pWords != NULL && !search.m_pWords->LanguageIs(lpszSrcLang);
    // The text cache is keyed by translation id alone and the postings belong to one language, so
    // both must go when the source language changes, even with the keep option set.
    if (!bKeep || bOtherLanguage) {
        search.ResetTexts();
        search.m_pWords.reset();
    }
    if (search.m_pWords == NULL)
        search.m_pWords = std::make_unique<CTMSearchWords>(lpszSrcLang);
    if (bKeep)
        search.m_pWords->Keep();
    if (query.GetWordListSize() == 0)
        return;
    if (!search.HasScoreArray())
        search.EnsureScoreArray(WantedScoreArraySize());
    // One read transaction for every row the search reads: the file is
    // locked and checked once, not for each statement.
    CTMTransaction reading(m_pDatabase, CTMTransaction::Reader);
    LookupIndexWords(query);
    // Reads the postings and scan flags LookupIndexWords has just filled in. With the word window
    // on, 10 query words and an acceptance of 50 admit units of floor(10 * 0.5) = 5 to ceil(10 *
    // 2) = 20 words.
    ScoreCandidates(query, dAcceptance);
    search.m_results.clear();
    // FALSE has the memory's change stamp compared, so cached texts of a changed memory are
    // dropped. This may also empty the translations, hence they are prefetched only afterwards.
    LoadNextResults(lpszSrcLang, FALSE);
    PrefetchTranslations(lpszTranLang);
    reading.Commit();
}

BOOL CTMDaoEngine::TakeResult(LONG* pnTID, LONG* pnWordCount, BSTR* pretval)
{
    std::deque<TMCandidateText>& results = m_search.m_results;
    if (results.empty())
        return FALSE;
    const TMCandidateText& text = results.front();
    *pretval = TextToBSTR(text.strText, static_cast<UINT>(text.nCodePage));
    *pnTID = text.nTID;
    *pnWordCount = text.nWordCount;
    // Must come before pop_front, which destroys the element that text refers to.
    m_search.m_nCurrentCandidate = text.nTID;
    results.pop_front();
    return TRUE;
}

STDMETHODIMP CTMDaoEngine::GetNextIndexMatch(LONG* pnTID, LONG* pnWordCount, BSTR* pretval)
{
    ZeroMatch(pnTID, pnWordCount, pretval);
    return RunMethod(TMMethodEntry::Fresh().Uses(TMUsesBefore::WriteWhenDue), [&] {
        // A group is loaded only once the queue is empty. With candidates matching 5, 5 and 4
        // words, the first call loads both fives and returns one, the next returns the other, and
        // the third loads the four. After that the outputs stay zero, while the current candidate
        // remains the last one returned.
        if (m_search.m_results.empty() && IsDatabaseOpen())
            LoadNextResults(m_search.m_szSourceLang, TRUE);
        TakeResult(pnTID, pnWordCount, pretval);
    });
}

BSTR CTMDaoEngine::StoredText(CTMDataSet& row, LPCSTR lpszStripLang)
{
    return StoredText(row.m_TextString, row.m_CodePage, lpszStripLang);
}

// Gives NULL for a language without an LCID and for a text that is empty once stripped; otherwise
// the caller owns the returned BSTR.
BSTR CTMDaoEngine::StoredText(const CString& strStored, LONG nCodePage, LPCSTR lpszStripLang)
{
    const LCID lcid = TMGetLCID(lpszStripLang);
    if (lcid == 0)
        return NULL;
    BSTR text = TextToBSTR(strStored, static_cast<UINT>(nCodePage));
    if (text == NULL)
        return NULL;
    // The stripped form serves only to test for emptiness; what is returned is the text with its
    // markup unstripped.
    CTMWordList plain(text, lcid, TMWL_STRIPONLY);
    const WCHAR* pszPlain = plain.GetPlainText(0);
    if (pszPlain == NULL || *pszPlain == 0) {
        SysFreeString(text);
        return NULL;
    }
    return text;
}

STDMETHODIMP CTMDaoEngine::GetIndexMatchTranslation(BSTR* pretval)
{
    *pretval = NULL;
    return RunMethod(TMMethodEntry::Fresh().Uses(TMUsesBefore::WriteWhenDue), [&] {
        // Before any search: no database is touched.
        if (m_search.m_nCurrentCandidate == 0)
            return;
        if (!IsDatabaseOpen()) {
            ShowMessage(IDS_TM_SEARCH_FAILED, MB_ICONWARNING, 0);
            return;
        }
        const CString strTarget = m_search.m_strTargetLang;
        LPCSTR lpszStrip = strTarget == "zz-zz" ? m_search.m_szSourceLang : static_cast<LPCSTR>(strTarget);
        // Read with the search's texts, unless this engine changed the
        // memory since.
        const auto fetched = m_search.m_translations.find(m_search.m_nCurrentCandidate);
        // An entry with nTID 0 records that the candidate has no translation, so NULL is returned
        // without a query. When this engine has changed the memory or the prefetch failed, the row
        // is sought in the table instead.
        if (fetched != m_search.m_translations.end() && DaoOwnChanges(*m_pDatabase) == m_search.m_nOwnChanges) {
            if (fetched->second.nTID != 0)
                *pretval = StoredText(fetched->second.strText, fetched->second.nCodePage, lpszStrip);
            return;
        }
        try {
            CTMDataSet& set = MatchTextSet(strTarget);
            COleVariant id(m_search.m_nCurrentCandidate);
            if (set.Seek("=", &id))
                *pretval = StoredText(set, lpszStrip);
        } catch (CDaoException*) {
            // The set is kept open between calls, so one that failed is closed before the error
            // goes on.
            m_pMatchTextSet.Close();
            throw;
        }
    });
}

STDMETHODIMP CTMDaoEngine::GetTranslationStringByID(LONG nTID, BSTR* bstrLang, BSTR* retval)
{
    *retval = NULL;
    return RunMethod(TMMethodEntry::NeedsMemory(IDS_TM_SEARCH_FAILED), [&] {
        const CString strLang = TMAnsiFromBSTR(bstrLang);
        CString sql;
        sql.Format(TMLoadString(IDS_SQL_UNIT_TEXT), static_cast<LPCSTR>(SqlTableName(DataTableName(strLang))),
                   static_cast<LPCSTR>(SqlLong(nTID)));
        CTMDataSet row(m_pDatabase);
        row.m_bSnapshot = TRUE;
        row.Open(sql, 4, TMDATA_TEXTS);
        if (!row.IsEOF())
            *retval = StoredText(row, strLang);
    });
}
