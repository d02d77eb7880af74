// WriteIndex: a language's word tree merged into its TMIndex rows, word by
// word in ascending order, and its units marked indexed.
#include "tmserver/tmdaoengine.h"

#include <vector>

#include "dao/dao.h"
#include "tm_index_rows.h"
#include "tmserver/tmdatasets.h"
#include "tmserver/tmwordtree.h"

namespace {

struct IndexRowLength {
    long nNum;
    long nLength;
};

// Appends the postings to the rows the word has and returns the highest
// row number seen: the cursor walks every row of the word.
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

// The same as WalkRows where the rows only are read whose text changes:
// a common word has hundreds of rows, and walking them all for every unit
// stored made storing slower with every unit. The rows' numbers and
// lengths come from one query, in the order of the walk; when that order is
// not certain (two rows with one number, or a word the index sorts with
// this one though its bytes differ) the cursor walks as before.
long AppendToRows(CTMIndexSet& rows, const std::vector<IndexRowLength>& lengths, const CString& strWord,
                  CString& strRest)
{
    long nLast = 0;
    for (const IndexRowLength& row : lengths) {
        if (row.nNum > nLast)
            nLast = row.nNum;
        if (strRest.IsEmpty())
            break;
        const int nTake = TMIndexAppendLength(static_cast<int>(row.nLength), strRest);
        if (nTake == 0)
            continue;
        COleVariant word(strWord, VT_BSTRT);
        COleVariant num(row.nNum);
        if (!rows.Seek("=", &word, &num) || rows.m_IndexWord != strWord ||
            rows.m_InRecords.GetLength() != row.nLength)
            return WalkRows(rows, strWord, strRest); // changed under us
        rows.Edit();
        rows.m_InRecords += strRest.Left(nTake);
        rows.Update();
        strRest = strRest.Mid(nTake);
    }
    return nLast;
}

long LongOf(const COleVariant& value)
{
    COleVariant number(value);
    number.ChangeType(VT_I4);
    return number.lVal;
}

// The numbers and lengths of the word's rows in the order the walk meets
// them; FALSE when that order is not certain.
BOOL ReadRowLengths(CDaoDatabase* pDatabase, const CString& strSql, const CString& strWord,
                    std::vector<IndexRowLength>& lengths)
{
    lengths.clear();
    CDaoRecordset rows(pDatabase);
    rows.Open(dbOpenSnapshot, strSql);
    for (; !rows.IsEOF(); rows.MoveNext()) {
        const COleVariant word = rows.GetFieldValue(0);
        if (word.vt != VT_BSTR || strWord != V_BSTRT(&word))
            return FALSE;
        const long nNum = LongOf(rows.GetFieldValue(1));
        if (!lengths.empty() && lengths.back().nNum >= nNum)
            return FALSE;
        const COleVariant length = rows.GetFieldValue(2);
        lengths.push_back({nNum, length.vt == VT_NULL ? 0 : LongOf(length)});
    }
    return TRUE;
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
    const CString strTable = SqlTableName(IndexTableName(tree.Language()));
    std::vector<IndexRowLength> lengths;
    while (tree.FormatPostings(strWord, strRest)) {
        // The walk starts at row 1; a word without it (most words of a
        // new index) needs no query.
        COleVariant word(strWord, VT_BSTRT);
        COleVariant first(1L);
        long nLast = 0;
        if (m_pIndexSet->Seek("=", &word, &first)) {
            CString sql;
            sql.Format("SELECT IndexWord, IndexWordNum, Len(InRecords) FROM %s WHERE IndexWord = %s AND "
                       "IndexWordNum >= 1 ORDER BY IndexWordNum",
                       static_cast<LPCSTR>(strTable), static_cast<LPCSTR>(SqlText(strWord)));
            nLast = ReadRowLengths(m_pDatabase, sql, strWord, lengths)
                        ? AppendToRows(*m_pIndexSet, lengths, strWord, strRest)
                        : WalkRows(*m_pIndexSet, strWord, strRest);
        }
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
