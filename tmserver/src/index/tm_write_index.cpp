// WriteIndex: a language's word tree merged into its TMIndex rows, word by
// word in ascending order, and its units marked indexed. What the engine
// knows of each word's rows (the index cache) saves reading them: a common
// word has hundreds of rows, and reading them all for every unit stored made
// storing slower with every unit.
#include "object/tmdaoengine.h"

#include <vector>

#include "dao/dao.h"
#include "tm_index_rows.h"
#include "recordsets/tmdatasets.h"
#include "wordtree/tmwordtree.h"

namespace {

// Appends the postings to the rows of the word by walking them, as the
// index stands, and returns the highest row number seen.
long WalkRows(CTMIndexSet& rows, const CString& strWord, CString& strRest)
{
    long nLast = 0;
    COleVariant word(strWord, VT_BSTRT);
    COleVariant first(1L);
    if (!rows.Seek("=", &word, &first))
        return 0;
    while (!rows.IsEOF() && rows.m_IndexWord == strWord) {
        if (rows.m_IndexWordNum > nLast)
            nLast = rows.m_IndexWordNum;
        if (!strRest.IsEmpty()) {
            const int nTake = TMIndexAppendLength(rows.m_InRecords.GetLength(), strRest);
            if (nTake > 0) {
                rows.Edit();
                rows.m_InRecords += strRest.Left(nTake);
                rows.Update();
                strRest = strRest.Mid(nTake);
            }
        }
        rows.MoveNext();
    }
    return nLast;
}

// The same walk over the rows as the cache knows them: only the rows whose
// text grows are read. FALSE, with nothing written to that row, when a row
// is not as the cache says.
bool AppendToRows(CTMIndexSet& rows, std::vector<TMIndexRow>& known, const CString& strWord, CString& strRest)
{
    for (TMIndexRow& row : known) {
        if (strRest.IsEmpty())
            break;
        const int nTake = TMIndexAppendLength(static_cast<int>(row.nLength), strRest);
        if (nTake == 0)
            continue;
        COleVariant word(strWord, VT_BSTRT);
        COleVariant num(row.nNum);
        if (!rows.Seek("=", &word, &num) || rows.m_IndexWord != strWord ||
            rows.m_InRecords.GetLength() != row.nLength)
            return false;
        rows.Edit();
        rows.m_InRecords += strRest.Left(nTake);
        rows.Update();
        row.nLength += nTake;
        strRest = strRest.Mid(nTake);
    }
    return true;
}

long LastNumberOf(const std::vector<TMIndexRow>& known)
{
    long nLast = 0;
    for (const TMIndexRow& row : known)
        nLast = row.nNum > nLast ? row.nNum : nLast;
    return nLast;
}

// New rows for what the word's rows could not take; each is added to
// pKnown when given.
void AddRows(CTMIndexSet& rows, const CString& strWord, CString& strRest, long nLast,
             std::vector<TMIndexRow>* pKnown)
{
    while (!strRest.IsEmpty()) {
        const int nTake = TMIndexNewRowLength(strRest);
        rows.AddNew();
        rows.m_IndexWord = strWord;
        rows.m_IndexWordNum = ++nLast;
        rows.m_InRecords = strRest.Left(nTake);
        rows.Update();
        if (pKnown != NULL)
            pKnown->push_back({nLast, nTake});
        strRest = strRest.Mid(nTake);
    }
}

} // namespace

int CTMDaoEngine::WriteIndex(CTMWordTree& tree)
{
    const CString strLang = tree.Language();
    if (!OpenIndexTableCursor(strLang, TRUE))
        return 0;
    CString strWord;
    CString strRest;
    while (tree.FormatPostings(strWord, strRest)) {
        const CString strPostings = strRest;
        TMCachedWord& cached = ReadIndexWord(strLang, strWord, FALSE);
        if (AppendToRows(*m_pIndexSet, cached.rows, strWord, strRest)) {
            AddRows(*m_pIndexSet, strWord, strRest, LastNumberOf(cached.rows), &cached.rows);
            m_indexCache.AddPostings(strLang, cached, strPostings);
        } else {
            // Changed under the cache: the rows are walked as they stand.
            m_indexCache.Forget(strLang, strWord);
            const long nLast = WalkRows(*m_pIndexSet, strWord, strRest);
            AddRows(*m_pIndexSet, strWord, strRest, nLast, NULL);
        }
    }

    if (!OpenMarkingCursor(strLang, TRUE))
        return 0;
    // The record list goes on from where the last write-out stopped, so
    // each write-out marks the units it brought and not every unit the tree
    // ever had (which would make storing slower with every unit).
    CTMDataSet& units = *m_pMarkingSet;
    for (LONG nTID = tree.NextTID(FALSE); nTID != 0; nTID = tree.NextTID(FALSE)) {
        COleVariant key(nTID);
        if (units.Seek("=", &key) && !units.m_Indexed) {
            units.Edit();
            units.m_Indexed = TRUE;
            units.Update();
        }
    }
    return 1;
}
