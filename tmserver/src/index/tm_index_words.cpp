// The engine's cache of the word index: checked against the database, and
// filled from the index-table cursor.
#include "engine/tmengine.h"

#include <algorithm>

#include "dao/dao.h"
#include "recordsets/tmdatasets.h"

void CTMEngine::CheckIndexCache()
{
    m_indexCache.Check(m_pDatabase->GetChangeStamp());
}

void CTMEngine::RebaseIndexCache()
{
    m_indexCache.Rebase(m_pDatabase->GetChangeStamp());
}

TMCachedWord& CTMEngine::ReadIndexWord(LPCSTR lpszLang, const CString& strWord, BOOL bPostings)
{
    TMCachedWord* pCached = m_indexCache.Find(lpszLang, strWord);
    if (pCached != NULL && !pCached->rows.empty() && (!bPostings || pCached->pPostings != NULL))
        return *pCached;

    // The rows the writer walks: from the one numbered 1 while the word is
    // the same byte for byte. The writer needs no postings: an index build
    // would read those of every word.
    std::vector<TMIndexRow> rows;
    TMPostings postings;
    CTMSeenUnits& seen = m_indexCache.Seen();
    CTMIndexSet& set = *m_pIndexSet;
    COleVariant word(strWord, VT_BSTRT);
    COleVariant first(1L);
    if (set.Seek("=", &word, &first)) {
        for (; !set.IsEOF() && set.m_IndexWord == strWord; set.MoveNext()) {
            rows.push_back({set.m_IndexWordNum, set.m_InRecords.GetLength()});
            if (bPostings)
                TMParsePostings(set.m_InRecords, postings, seen);
        }
    }
    seen.Clear();
    TMCachedWord& cached = m_indexCache.Add(lpszLang, strWord);
    cached.rows.swap(rows);
    m_indexCache.Counted(cached.rows.size());
    cached.pPostings.reset();
    cached.nMaxTransID = 0;
    if (bPostings)
        m_indexCache.Read(lpszLang, cached, std::make_shared<TMPostingList>(std::move(postings)));
    return cached;
}
