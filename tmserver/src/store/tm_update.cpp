// Update: one translation unit into the memory. The languages are settled
// first (tables made, cursors opened); the unit's rows, its aux rows and the
// postings written into the index then go in as one transaction, so a
// failure leaves the memory as it was and is never reported as success.
#include "tm_update_request.h"

#include <cstring>

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "object/tmbstr.h"
#include "engine/tmlanguages.h"
#include "tmserver/tmoptions.h"
#include "resources/tmresource.h"
#include "engine/tmtransaction.h"
#include "wordtree/tmwordlist.h"

namespace {

const WCHAR* TextOf(const BSTR* pbstr)
{
    static const WCHAR kEmpty[1] = {0};
    return pbstr != NULL && *pbstr != NULL ? *pbstr : kEmpty;
}

} // namespace

STDMETHODIMP CTMDaoEngine::Update(BSTR* bstrSrc, BSTR* bstrSrcLang, BSTR* bstrTrn, BSTR* bstrTrnLang,
                                  BSTR* bstrSource, BSTR* bstrProject, LONG nFlags, LONG nTID, LONG* retval)
{
    *retval = 0;
    return RunMethod(TMMethodEntry::NeedsMemory(IDS_TM_UPDATE_FAILED), [&] {
        if (m_bReadOnly)
            return;
        const UpdateRequest request{TextOf(bstrSrc),       TMLangCodeFromBSTR(bstrSrcLang), TextOf(bstrTrn),
                                    TMLangCodeFromBSTR(bstrTrnLang), TMAnsiFromBSTR(bstrSource),
                                    TMAnsiFromBSTR(bstrProject), nFlags, nTID};
        *retval = StoreUnit(request);
    });
}

long CTMDaoEngine::StoreUnit(const UpdateRequest& request)
{
    SetNow();
    if (m_store.pSourceWords == NULL)
        m_store.pSourceWords = std::make_unique<CTMWordList>();
    if (m_store.pTargetWords == NULL)
        m_store.pTargetWords = std::make_unique<CTMWordList>();
    try {
        const BOOL bReady = (request.nFlags & TMUPD_REPLACE) ? PrepareReplaceLanguage(request)
                                                             : PrepareUpdateLanguages(request);
        if (!bReady)
            return 0;
    } catch (CDaoException* e) {
        ReportDaoException(e);
        return 0;
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
        return 0;
    }

    try {
        CTMTransaction work(m_pDatabase);
        CheckIndexCache();
        const long nResult = StoreUnitRows(request);
        // Before the commit: once the file is released another user may change it.
        RebaseIndexCache();
        work.Commit();
        return nResult;
    } catch (CException* e) {
        // What the cursors, caches and word trees hold may name rows that
        // are gone. Postings deferred by earlier calls go with the trees;
        // their units stay unindexed for the next CreateIndex.
        CloseUpdateCursors();
        FreeWordTrees();
        m_store.strLastSourceName.Empty();
        m_store.strLastProjectName.Empty();
        if (CDaoException* eDao = dynamic_cast<CDaoException*>(e))
            ReportDaoException(eDao);
        else if (CMemoryException* eMemory = dynamic_cast<CMemoryException*>(e))
            ReportMemoryException(eMemory);
        else
            e->Delete();
    }
    return 0;
}

BOOL CTMDaoEngine::PrepareReplaceLanguage(const UpdateRequest& request)
{
    LPCSTR lpszTarget = request.strTrnLang;
    if (std::strncmp(m_target.szLang, lpszTarget, kTMLangCodeSize) != 0 || !m_target.data.IsMade()) {
        if (*lpszTarget == '\0')
            return FALSE;
        const LCID lcid = TMGetLCID(lpszTarget);
        if (lcid == 0)
            return FALSE;
        {
            CTMTransaction settle(m_pDatabase);
            RegisterLanguage(FALSE, lpszTarget, request.nFlags);
            m_store.bSourcePostingsWanted = FALSE;
            m_store.bTargetIndexExists = IndexTableExists(lpszTarget);
            settle.Commit();
        }
        if (!OpenTargetTables(lpszTarget, TRUE, FALSE, request.nFlags))
            return FALSE;
        m_store.lcidTarget = lcid;
        // The source side is not known now: the next plain update settles it.
        std::memset(m_store.szSourceLang, 0, sizeof m_store.szSourceLang);
    }
    return TRUE;
}

BOOL CTMDaoEngine::PrepareUpdateLanguages(const UpdateRequest& request)
{
    LPCSTR lpszSource = request.strSrcLang;
    LPCSTR lpszTarget = request.strTrnLang;
    const bool sameLanguages = std::strncmp(m_source.szLang, lpszSource, kTMLangCodeSize) == 0 &&
                               std::strncmp(m_target.szLang, lpszTarget, kTMLangCodeSize) == 0 &&
                               std::strncmp(m_store.szSourceLang, lpszSource, kTMLangCodeSize) == 0 &&
                               m_source.data.IsMade() && m_target.data.IsMade();
    if (sameLanguages) {
        // Kept, or reopened when the analysis flag asks for other columns.
        return OpenSourceTables(lpszSource, TRUE, FALSE, request.nFlags) &&
               OpenTargetTables(lpszTarget, TRUE, FALSE, request.nFlags);
    }
    if (*lpszSource == '\0' || *lpszTarget == '\0' || request.strSrcLang == request.strTrnLang)
        return FALSE;
    const LCID lcidSource = TMGetLCID(lpszSource);
    const LCID lcidTarget = request.strTrnLang == "zz-zz" ? lcidSource : TMGetLCID(lpszTarget);
    if (lcidSource == 0 || lcidTarget == 0)
        return FALSE;
    {
        // Read and made under the write lock: two users registering the
        // same languages at once neither wait for each other's reads
        // (where one of them would be refused) nor make a table twice.
        CTMTransaction settle(m_pDatabase);
        RegisterLanguagePair(FALSE, lpszSource, lpszTarget, request.nFlags);
        m_store.bSourcePostingsWanted = TRUE;
        if (m_nOptions & TMOPT_SKIP_INDEX_CHECK) {
            m_store.bTargetIndexExists = TRUE;
        } else {
            if (!IndexTableExists(lpszSource) && CreateIndexTable(lpszSource))
                CreateIndexKey(lpszSource);
            m_store.bTargetIndexExists = IndexTableExists(lpszTarget);
        }
        settle.Commit();
    }
    if (!OpenSourceTables(lpszSource, TRUE, FALSE, request.nFlags) ||
        !OpenTargetTables(lpszTarget, TRUE, FALSE, request.nFlags))
        return FALSE;
    m_store.lcidSource = lcidSource;
    m_store.lcidTarget = lcidTarget;
    std::strncpy(m_store.szSourceLang, lpszSource, kTMLangCodeSize - 1);
    std::strncpy(m_store.szTargetLang, lpszTarget, kTMLangCodeSize - 1);
    return TRUE;
}
