// The cursors that storing and index writing keep open between calls, and
// the language word trees they fill.
#include "tmserver/tmdaoengine.h"

#include <cstring>

#include "dao/dao.h"
#include "tmserver/tmdatasets.h"
#include "tmserver/tmsystemsets.h"
#include "tmserver/tmwordtree.h"

namespace {

constexpr long kUpdateWithFormat = 0x10;

CString CursorKey(LPCSTR lpszLang, BOOL bForUpdate, BOOL bFormat)
{
    CString key;
    key.Format("%s|%d|%d", lpszLang != NULL ? lpszLang : "", bForUpdate ? 1 : 0, bFormat ? 1 : 0);
    return key;
}

// Opens (or keeps) a table cursor over a data table with the index current.
int KeepDataCursor(CTMDataSet*& pSet, CString& strKey, CDaoDatabase* pDatabase, const CString& strTable,
                   LPCSTR lpszIndex, const CString& strWantedKey, BOOL bForUpdate, BOOL bFormat)
{
    if (pSet != NULL && pSet->IsOpen() && strKey == strWantedKey)
        return 1;
    if (pSet != NULL) {
        if (pSet->IsOpen())
            pSet->Close();
        delete pSet;
        pSet = NULL;
    }
    strKey.Empty();
    pSet = new CTMDataSet(pDatabase);
    pSet->m_bFormatString = bFormat;
    if (!bForUpdate)
        pSet->m_bCheckCacheForDirtyFields = FALSE;
    pSet->Open(strTable, 0, TMDATA_ALL, TRUE);
    pSet->SetCurrentIndex(lpszIndex);
    strKey = strWantedKey;
    return pSet->IsOpen() ? 1 : 0;
}

} // namespace

int CTMEngine::OpenIndexStringCursor(LPCSTR lpszLang, BOOL bForUpdate, long nUpdateFlags)
{
    const BOOL bFormat = (nUpdateFlags & kUpdateWithFormat) != 0;
    return KeepDataCursor(m_pIndexStringSet, m_strIndexStringSetKey, m_pDatabase, DataTableName(lpszLang),
                          "IndexString", CursorKey(lpszLang, bForUpdate, bFormat), bForUpdate, bFormat);
}

int CTMEngine::OpenMarkingCursor(LPCSTR lpszLang, BOOL bForUpdate)
{
    return KeepDataCursor(m_pMarkingSet, m_strMarkingSetKey, m_pDatabase, DataTableName(lpszLang), "DataIndex",
                          CursorKey(lpszLang, bForUpdate, FALSE), bForUpdate, FALSE);
}

int CTMEngine::OpenIndexTableCursor(LPCSTR lpszLang, BOOL bForUpdate)
{
    const CString key = CursorKey(lpszLang, bForUpdate, FALSE);
    if (m_pIndexSet != NULL && m_pIndexSet->IsOpen() && m_strIndexSetKey == key)
        return 1;
    CloseRecordset(m_pIndexSet);
    m_strIndexSetKey.Empty();
    m_pIndexSet = new CTMIndexSet(m_pDatabase);
    if (!bForUpdate)
        m_pIndexSet->m_bCheckCacheForDirtyFields = FALSE;
    m_pIndexSet->Open(IndexTableName(lpszLang), TRUE);
    m_pIndexSet->SetCurrentIndex("Index");
    m_strIndexSetKey = key;
    return m_pIndexSet->IsOpen() ? 1 : 0;
}

void CTMEngine::CloseUpdateCursors()
{
    CloseRecordset(m_pSourceDataSet);
    CloseRecordset(m_pSourceAuxSet);
    CloseRecordset(m_pTargetDataSet);
    CloseRecordset(m_pTargetAuxSet);
    CloseRecordset(m_pIndexStringSet);
    CloseRecordset(m_pIndexSet);
    CloseRecordset(m_pMarkingSet);
    CloseRecordset(m_pTransIDSet);
    m_strIndexStringSetKey.Empty();
    m_strIndexSetKey.Empty();
    m_strMarkingSetKey.Empty();
    std::memset(m_szSourceLang, 0, sizeof m_szSourceLang);
    std::memset(m_szTargetLang, 0, sizeof m_szTargetLang);
}

CTMWordTree* CTMEngine::WordTreeOf(LPCSTR lpszLang, LCID lcid, BOOL bCreate)
{
    // The array is filled from the front: the first empty place ends it.
    for (CTMWordTree*& pTree : m_pWordTrees) {
        if (pTree == NULL) {
            if (!bCreate)
                return NULL;
            pTree = new CTMWordTree(lcid, lpszLang);
            return pTree;
        }
        if (pTree->LanguageIs(lpszLang))
            return pTree;
    }
    return NULL;
}
