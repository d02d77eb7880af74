// WriteIndex: a language's word tree merged into its TMIndex rows, word by
// word in ascending order, and its units marked indexed.
#include "tmserver/tmdaoengine.h"

#include "dao/dao.h"
#include "tm_index_rows.h"
#include "tmserver/tmdatasets.h"
#include "tmserver/tmwordtree.h"

namespace {

// Appends the postings to the rows the word has and returns the highest
// row number seen.
long AppendToRows(CTMIndexSet& rows, const CString& strWord, CString& strRest)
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

void AddRows(CTMIndexSet& rows, const CString& strWord, CString& strRest, long nLast)
{
    while (!strRest.IsEmpty()) {
        const int nTake = TMIndexNewRowLength(strRest);
        rows.AddNew();
        rows.m_IndexWord = strWord;
        rows.m_IndexWordNum = ++nLast;
        rows.m_InRecords = strRest.Left(nTake);
        rows.Update();
        strRest = strRest.Mid(nTake);
    }
}

} // namespace

int CTMDaoEngine::WriteIndex(CTMWordTree& tree)
{
    if (!OpenIndexTableCursor(tree.Language(), TRUE))
        return 0;
    CString strWord;
    CString strRest;
    while (tree.FormatPostings(strWord, strRest)) {
        const long nLast = AppendToRows(*m_pIndexSet, strWord, strRest);
        AddRows(*m_pIndexSet, strWord, strRest, nLast);
    }

    if (!OpenMarkingCursor(tree.Language(), TRUE))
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
