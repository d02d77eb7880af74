// The rows of one unit: the source text found or added, the translation
// stored or replaced, the analysis row, and the postings of both texts.
#include "tm_update_request.h"

#include "tm_unit_rows.h"

#include "dao/dao.h"
#include "recordsets/tmdatasets.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "recordsets/tmsystemsets.h"
#include "wordtree/tmwordlist.h"
#include "wordtree/tmwordtree.h"

namespace {

// Texts are taken from the word lists in this code page and it is written to CodePage, so the two
// must change together.
constexpr UINT kUtf8 = 65001;

// VT_BSTRT keeps the bytes of the text as they are, without widening them.
COleVariant TextKey(LPCSTR lpszText)
{
    return COleVariant(lpszText, VT_BSTRT);
}

// Limits a count to what a posting's WORD can hold: -3 becomes 0 and 70000 becomes 65535, where a
// bare cast would wrap to 4464.
WORD Capped(long nValue)
{
    return static_cast<WORD>(nValue < 0 ? 0 : (nValue > 0xFFFF ? 0xFFFF : nValue));
}

} // namespace

// The values follow the member order of TMUnitRows. The result borrows its text pointers, so the
// caller's strings must outlive its use. All three dates are the time set by SetNow for this call.
TMUnitRows CTMDaoEngine::NewUnitRows(long nWords, LPCSTR lpszText, LPCSTR lpszIndexString, LPCSTR lpszFormat,
                                     long nProjectID, long nSourceID) const
{
    return {static_cast<LONG>(kUtf8), nWords, lpszText, 0, lpszIndexString, lpszFormat, m_store.now, m_strUserName,
            m_store.now, m_store.now, m_strUserName, nProjectID, nSourceID};
}

// Settles which source unit the request belongs to, stores the translation under that id, then
// records postings for the sides that changed. Returns 1 when postings were recorded, else 0, so 0
// also comes from a translation that was already there. Runs inside the transaction of StoreUnit,
// which handles its exceptions.
long CTMDaoEngine::StoreUnitRows(const UpdateRequest& request)
{
    const long nFlags = request.nFlags;
    CDWordArray candidates;
    BOOL bFound = FALSE;
    BOOL bSourceDue = FALSE;
    long nAnalysisWords = 0;
    long nProjectID = 0;
    long nSourceID = 0;

    // A replacement names its unit by nTID and does not read the source text. The project and
    // source ids stay 0, which leaves those of an existing aux row as they are.
    if (nFlags & TMUPD_REPLACE) {
        m_store.pTargetWords->SetText(request.pszTrn, m_store.lcidTarget, 0);
        // As for a plain update: a text of separators only is a text.
        if (m_store.pTargetWords->GetWordListSize() == 0)
            return 0;
        candidates.Add(static_cast<DWORD>(request.nTID));
        bFound = TRUE;
    } else {
        nProjectID = GetProjectID(FALSE, request.strProject);
        nSourceID = GetSourceID(FALSE, request.strSource);
        m_store.pSourceWords->SetText(request.pszSrc, m_store.lcidSource, 0);
        m_store.pTargetWords->SetText(request.pszTrn, m_store.lcidTarget, 0);
        if (m_store.pSourceWords->GetWordListSize() == 0 || m_store.pTargetWords->GetWordListSize() == 0)
            return 0;
        if (!(nFlags & TMUPD_ALWAYS_NEW))
            FindSourceUnits(request, candidates, bFound, bSourceDue, nAnalysisWords);
        // Reached when nothing matched or when TMUPD_ALWAYS_NEW skipped the search. Without a new
        // id it stops before any unit row is written.
        if (candidates.GetSize() == 0) {
            const LONG nNewID = AddSourceUnit(request, nProjectID, nSourceID);
            if (nNewID == 0)
                return 0;
            candidates.Add(static_cast<DWORD>(nNewID));
            bFound = TRUE;
            bSourceDue = TRUE;
        }
    }
    // An analysed source text that repeats with other tags is not the same
    // unit: its translation stays, but its use is counted and its postings
    // recorded all the same.
    BOOL bTargetDue = FALSE;
    // There is at least one candidate here, so candidates[0] is valid.
    const LONG nChosen = bFound ? StoreTranslation(request, candidates, nProjectID, nSourceID, bTargetDue)
                                : static_cast<LONG>(candidates[0]);
    if ((nFlags & TMUPD_ANALYSIS) && nChosen != 0)
        AddAnalysisRow(request.nTID, nChosen, nAnalysisWords != 0 ? nAnalysisWords : m_store.pSourceWords->WordCount());

    const BOOL bWrite = !(nFlags & TMUPD_DEFER_INDEX);
    long nResult = 0;
    // A replacement leaves bSourceDue FALSE, so source words left from an earlier call are not
    // posted under its id.
    if (m_store.bSourcePostingsWanted && bSourceDue)
        nResult = RecordPostings(*m_store.pSourceWords, m_store.szSourceLang, m_store.lcidSource, nChosen, bWrite);
    if (m_store.bTargetIndexExists && bTargetDue) {
        LPCSTR lpszTarget = request.strTrnLang;
        nResult |= RecordPostings(*m_store.pTargetWords, lpszTarget, m_store.lcidTarget, nChosen, bWrite);
    }
    return nResult;
}

// Uses the index string to narrow the search and the full text to decide. A plain update collects
// each matching unit. An analysis keeps only the first as candidate, raises the use count, and
// sets bFound only if the tagged text matches too.
void CTMDaoEngine::FindSourceUnits(const UpdateRequest& request, CDWordArray& candidates, BOOL& bFound,
                                   BOOL& bSourceDue, long& nAnalysisWords)
{
    const BOOL bAnalysis = (request.nFlags & TMUPD_ANALYSIS) != 0;
    // For an analysis TextString holds the plain text and FormatString the tagged one.
    // AddSourceUnit must build both the same way, or repeats would not be found.
    const CString strText = bAnalysis ? CString(m_store.pSourceWords->GetPlainTextA(1, kUtf8))
                                      : CString(m_store.pSourceWords->GetRawTextA(kUtf8));
    const CString strFormat = bAnalysis ? CString(m_store.pSourceWords->GetRawTextA(kUtf8)) : CString();
    const char* pszKey = m_store.pSourceWords->GetIndexString(kUtf8);
    // Returning with no candidates makes the caller add a new unit.
    if (!OpenIndexStringCursor(m_store.szSourceLang, TRUE, request.nFlags) || pszKey == NULL || *pszKey == '\0')
        return;
    const CString strKey = pszKey;
    CTMDataSet& rows = *m_pIndexStringSet;
    COleVariant key = TextKey(strKey);
    if (!rows.Seek("=", &key))
        return;
    long nNewUseCount = -1;
    // Rows with an equal key lie together in index order, so the first different key ends the
    // search.
    while (!rows.IsEOF() && rows.m_IndexString == strKey) {
        if (rows.m_TextString == strText) {
            if (!bAnalysis) {
                candidates.Add(static_cast<DWORD>(rows.m_TranslationID));
                bFound = TRUE;
            } else {
                // The first match sets the count for all: with stored counts of 2 and 0, both rows
                // end at 3.
                if (nNewUseCount < 0) {
                    nNewUseCount = rows.m_NoUsed + 1;
                    nAnalysisWords = rows.m_NoOfWords;
                    candidates.Add(static_cast<DWORD>(rows.m_TranslationID));
                }
                if (rows.m_FormatString == strFormat)
                    bFound = TRUE;
                // NoUsed belongs to no index, so the edit does not move the row within this walk.
                rows.Edit();
                rows.m_NoUsed = nNewUseCount;
                rows.Update();
                bSourceDue = TRUE;
            }
        }
        rows.MoveNext();
    }
}

// Takes the id that source and translation will share; returns 0, with nothing written, if none
// could be had.
LONG CTMDaoEngine::AddSourceUnit(const UpdateRequest& request, long nProjectID, long nSourceID)
{
    const LONG nID = TakeNextTransID(FALSE);
    if (nID == 0)
        return 0;
    const BOOL bAnalysis = (request.nFlags & TMUPD_ANALYSIS) != 0;
    const CString strText = bAnalysis ? CString(m_store.pSourceWords->GetPlainTextA(1, kUtf8))
                                      : CString(m_store.pSourceWords->GetRawTextA(kUtf8));
    const CString strFormat = bAnalysis ? CString(m_store.pSourceWords->GetRawTextA(kUtf8)) : CString();
    // The format is passed as NULL without the analysis flag, because the plain data table lacks
    // that column.
    TMAddUnitRows(*m_source.data, *m_source.aux, nID,
                  NewUnitRows(m_store.pSourceWords->WordCount(), strText, m_store.pSourceWords->GetIndexString(kUtf8),
                              bAnalysis ? static_cast<LPCSTR>(strFormat) : NULL, nProjectID, nSourceID));
    return nID;
}

// Goes through the candidates from last to first, and the first with a row in the target table
// decides. With candidates 4 and 9 and a row only for 4, 9 is skipped and 4 is updated; with no
// row for either, one is added under 4.
LONG CTMDaoEngine::StoreTranslation(const UpdateRequest& request, const CDWordArray& candidates, long nProjectID,
                                    long nSourceID, BOOL& bTargetDue)
{
    const CString strText = m_store.pTargetWords->GetRawTextA(kUtf8);
    const char* pszIndexString = m_store.pTargetWords->GetIndexString(kUtf8);
    const CString strIndexString = pszIndexString != NULL ? pszIndexString : "";
    CTMDataSet& data = *m_target.data;
    CTMAuxSet& aux = *m_target.aux;

    if (!(request.nFlags & TMUPD_ALWAYS_NEW)) {
        for (INT_PTR i = candidates.GetSize() - 1; i >= 0; --i) {
            const LONG nID = static_cast<LONG>(candidates[i]);
            COleVariant key(nID);
            if (!data.Seek("=", &key))
                continue;
            // Nothing changes, so bTargetDue stays FALSE and no target postings are recorded.
            if ((request.nFlags & TMUPD_KEEP_TRANSLATION) || data.m_TextString == strText)
                return nID;
            data.Edit();
            data.m_TextString = strText;
            data.m_NoOfWords = m_store.pTargetWords->WordCount();
            data.m_IndexString = strIndexString;
            data.m_CodePage = kUtf8;
            data.Update();
            if (aux.Seek("=", &key)) {
                aux.Edit();
                // An id of 0 means there is no name to record, so the stored one is kept.
                if (nSourceID != 0)
                    aux.m_SourceID = nSourceID;
                if (nProjectID != 0)
                    aux.m_ProjectID = nProjectID;
                aux.m_LastModified = m_store.now;
                aux.m_ModifiedUserID = m_strUserName;
                aux.Update();
            }
            bTargetDue = TRUE;
            return nID;
        }
    }

    const LONG nChosen = static_cast<LONG>(candidates[0]);
    TMAddUnitRows(data, aux, nChosen,
                  NewUnitRows(m_store.pTargetWords->WordCount(), strText, strIndexString, NULL, nProjectID, nSourceID));
    bTargetDue = TRUE;
    return nChosen;
}

// Looks for the pair first, because the primary key would refuse a second row and that error would
// undo the whole unit.
void CTMDaoEngine::AddAnalysisRow(LONG nSID, LONG nTID, long nWords)
{
    CString sql;
    sql.Format(TMLoadString(IDS_SQL_ANALYSIS_PAIR), static_cast<LPCSTR>(SqlLong(nSID)),
               static_cast<LPCSTR>(SqlLong(nTID)));
    CTMAnalysisSet rows(m_pDatabase);
    rows.Open(sql, 3);
    if (!rows.IsEOF())
        return;
    rows.AddNew();
    rows.m_SID = nSID;
    rows.m_TID = nTID;
    rows.m_WordCount = nWords;
    rows.Update();
}

// Adds one posting per entry of the word list, each with the length of the whole text and the
// word's own occurrences. Returns 0 if the language has no word tree.
long CTMDaoEngine::RecordPostings(CTMWordList& words, LPCSTR lpszLang, LCID lcid, LONG nTID, BOOL bWrite)
{
    CTMWordTree* pTree = WordTreeOf(lpszLang, lcid, TRUE);
    if (pTree == NULL)
        return 0;
    const WORD nWordCount = Capped(words.WordCount());
    for (int i = 0; i < words.GetWordListSize(); ++i)
        pTree->AddPosting(words.GetWord(i, kUtf8), nTID, nWordCount, Capped(words.GetOccurrences(i)));
    // Written once after all words are in; when deferred, the postings stay in the tree in memory.
    if (bWrite)
        WriteIndex(*pTree);
    return 1;
}
