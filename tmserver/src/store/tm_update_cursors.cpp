// The cursors that storing and index writing keep open between calls, and
// the language word trees they fill.
#include "object/tmdaoengine.h"

#include <cstring>

#include "dao/dao.h"
#include "recordsets/tmdatasets.h"
#include "recordsets/tmsystemsets.h"
#include "wordtree/tmwordtree.h"

namespace {

// Keeps table cursors open between calls and opens a new one only when the language, the update
// mode or the text format differs from the last request. Each opener builds a key from those
// values and returns at once if the kept cursor matches it. Otherwise it makes a new recordset,
// sets its flags, opens it, selects the index and stores the key. CloseUpdateCursors ends this
// reuse for both sides of a pair, while WordTreeOf looks word trees up by language.
constexpr long kUpdateWithFormat = 0x10;

CString CursorKey(LPCSTR lpszLang, BOOL bForUpdate, BOOL bFormat)
{
    CString key;
    // "de" for update without format gives "de|1|0". The flags are reduced to 1 or 0 so that
    // different nonzero BOOLs give the same key.
    key.Format("%s|%d|%d", lpszLang != NULL ? lpszLang : "", bForUpdate ? 1 : 0, bFormat ? 1 : 0);
    return key;
}

// Opens (or keeps) a table cursor over a data table with the index current.
int KeepDataCursor(CTMKeptSet<CTMDataSet>& kept, CDaoDatabase* pDatabase, const CString& strTable, LPCSTR lpszIndex,
                   const CString& strWantedKey, BOOL bForUpdate, BOOL bFormat)
{
    if (kept.IsOpenFor(strWantedKey))
        return 1;
    CTMDataSet& set = kept.Make(pDatabase);
    set.m_bFormatString = bFormat;
    // A cursor for reading has no edits to detect, so the comparison of fields with their cached
    // copies is switched off.
    if (!bForUpdate)
        set.m_bCheckCacheForDirtyFields = FALSE;
    set.Open(strTable, 0, TMDATA_ALL, TRUE);
    // Seek on a table recordset works through the current index, so callers can seek as soon as
    // this returns 1.
    set.SetCurrentIndex(lpszIndex);
    kept.SetKey(strWantedKey);
    return set.IsOpen() ? 1 : 0;
}

} // namespace

int CTMEngine::OpenIndexStringCursor(LPCSTR lpszLang, BOOL bForUpdate, long nUpdateFlags)
{
    const BOOL bFormat = (nUpdateFlags & kUpdateWithFormat) != 0;
    return KeepDataCursor(m_pIndexStringSet, m_pDatabase, DataTableName(lpszLang),
                          "IndexString", CursorKey(lpszLang, bForUpdate, bFormat), bForUpdate, bFormat);
}

int CTMEngine::OpenMarkingCursor(LPCSTR lpszLang, BOOL bForUpdate)
{
    return KeepDataCursor(m_pMarkingSet, m_pDatabase, DataTableName(lpszLang), "DataIndex",
                          CursorKey(lpszLang, bForUpdate, FALSE), bForUpdate, FALSE);
}

int CTMEngine::OpenIndexTableCursor(LPCSTR lpszLang, BOOL bForUpdate)
{
    const CString key = CursorKey(lpszLang, bForUpdate, FALSE);
    if (m_pIndexSet.IsOpenFor(key))
        return 1;
    m_pIndexSet.Make(m_pDatabase);
    if (!bForUpdate)
        m_pIndexSet->m_bCheckCacheForDirtyFields = FALSE;
    m_pIndexSet->Open(IndexTableName(lpszLang), TRUE);
    m_pIndexSet->SetCurrentIndex("Index");
    m_pIndexSet.SetKey(key);
    return m_pIndexSet->IsOpen() ? 1 : 0;
}

void CTMEngine::CloseUpdateCursors()
{
    m_source.data.Close();
    m_source.aux.Close();
    m_target.data.Close();
    m_target.aux.Close();
    m_pIndexStringSet.Close();
    m_pIndexSet.Close();
    m_pMarkingSet.Close();
    m_pTransIDSet.Close();
    // The language codes go with the tables they described, so neither side names a language whose
    // cursors are closed.
    std::memset(m_source.szLang, 0, sizeof m_source.szLang);
    std::memset(m_target.szLang, 0, sizeof m_target.szLang);
}

CTMWordTree* CTMEngine::WordTreeOf(LPCSTR lpszLang, LCID lcid, BOOL bCreate)
{
    for (const std::unique_ptr<CTMWordTree>& pTree : m_wordTrees) {
        if (pTree->LanguageIs(lpszLang))
            return pTree.get();
    }
    // Callers must expect NULL even with bCreate set, once kTMMaxWordTrees languages have a tree.
    if (!bCreate || m_wordTrees.size() >= static_cast<size_t>(kTMMaxWordTrees))
        return NULL;
    // The vector owns the trees through pointers, so a tree handed out earlier stays where it is
    // when the vector grows.
    m_wordTrees.push_back(std::make_unique<CTMWordTree>(lcid, lpszLang));
    return m_wordTrees.back().get();
}
