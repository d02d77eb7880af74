// What storing shares with the transfer between memories: the ids of source
// files and projects by name, the next translation id, the registration of
// languages and the time of the call.
#include "engine/tmengine.h"

#include <chrono>
#include <initializer_list>
#include <thread>

#include "dao/dao.h"
#include "engine/tmlanguages.h"
#include "recordsets/tmnamesets.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "recordsets/tmsystemsets.h"

namespace {

constexpr int kMaxNewIdAttempts = 1000;
// A translation id refused by the database is asked for again for about
// 100 seconds: another user's long unit of work ends within that.
constexpr int kMaxTransIDAttempts = 1000;
constexpr int kTransIDPauseMs = 100;

bool IsDuplicateKey(CDaoException* e)
{
    return e->m_pErrorInfo != NULL && e->m_pErrorInfo->m_lErrorCode == daoErrDuplicateKey;
}

// The id of a name in TMSource or TMProject, added when missing. TSet binds
// the id and the name as its two columns.
template <class TSet>
long IdOfName(CTMEngine& engine, CDaoDatabase* pDatabase, LPCSTR lpszName, UINT nByName, UINT nDescending,
              LONG TSet::*pId, CString TSet::*pName)
{
    CString sql;
    sql.Format(TMLoadString(nByName), static_cast<LPCSTR>(engine.SqlText(lpszName)));
    TSet found(pDatabase);
    try {
        found.Open(sql);
    } catch (CDaoException* e) {
        e->Delete();
        return 0;
    }
    if (!found.IsEOF())
        return found.*pId;
    found.Close();

    TSet all(pDatabase);
    all.Open(TMLoadString(nDescending));
    LONG nId = all.IsEOF() ? 1 : all.*pId + 1;
    all.AddNew();
    all.*pId = nId;
    all.*pName = lpszName;
    for (int attempt = 1;; ++attempt) {
        try {
            all.Update();
            return nId;
        } catch (CDaoException* e) {
            // Another user took the id meanwhile: the next one.
            if (!IsDuplicateKey(e) || attempt >= kMaxNewIdAttempts)
                throw;
            e->Delete();
            all.*pId = ++nId;
        }
    }
}

} // namespace

long CTMEngine::GetSourceID(BOOL bSecondDb, LPCSTR lpszName)
{
    if (lpszName == NULL || *lpszName == '\0')
        return 0;
    if (m_store.strLastSourceName == lpszName)
        return m_store.nLastSourceID;
    const long nId = IdOfName<CTMSourceSet>(*this, DatabaseOf(bSecondDb), lpszName, IDS_SQL_SOURCE_BY_NAME,
                                            IDS_SQL_SOURCES_DESC, &CTMSourceSet::m_SourceID,
                                            &CTMSourceSet::m_SourceName);
    m_store.strLastSourceName = lpszName;
    m_store.nLastSourceID = nId;
    return nId;
}

long CTMEngine::GetProjectID(BOOL bSecondDb, LPCSTR lpszName)
{
    if (lpszName == NULL || *lpszName == '\0')
        return 0;
    if (m_store.strLastProjectName == lpszName)
        return m_store.nLastProjectID;
    const long nId = IdOfName<CTMProjectSet>(*this, DatabaseOf(bSecondDb), lpszName, IDS_SQL_PROJECT_BY_NAME,
                                             IDS_SQL_PROJECTS_DESC, &CTMProjectSet::m_ProjectID,
                                             &CTMProjectSet::m_ProjectName);
    m_store.strLastProjectName = lpszName;
    m_store.nLastProjectID = nId;
    return nId;
}

long CTMEngine::GetNextTransID(BOOL bSecondDb)
{
    CTMTransIDSet set(DatabaseOf(bSecondDb));
    set.Open(TMLoadString(IDS_SQL_NEXT_TRANS_ID));
    if (set.IsEOF())
        return 0;
    const LONG nId = set.m_NextTransID;
    set.Edit();
    set.m_NextTransID = nId + 1;
    set.Update();
    return nId;
}

LONG CTMEngine::TakeNextTransID(BOOL bSecondDb)
{
    CDaoDatabase* pDatabase = DatabaseOf(bSecondDb);
    const BOOL bInWork = pDatabase->InTransaction();
    for (int nAttempt = 0; nAttempt < kMaxTransIDAttempts; ++nAttempt) {
        try {
            const LONG nID = GetNextTransID(bSecondDb);
            if (nID != 0)
                return nID;
        } catch (CDaoException* e) {
            // Once the database gave the caller's unit of work up, a retry
            // would write outside it: the caller learns of the failure.
            if (bInWork && !pDatabase->InTransaction())
                throw;
            // Another user holds the table: quietly try again a little later.
            e->Delete();
            std::this_thread::sleep_for(std::chrono::milliseconds(kTransIDPauseMs));
        }
    }
    return 0;
}

namespace {

// The languages of TMLanguages; adds the missing ones with their tables.
void AddMissingLanguages(CTMEngine& engine, CDaoDatabase* pDatabase, BOOL bSecondDb,
                         std::initializer_list<LPCSTR> codes, long nUpdateFlags)
{
    CTMLangSet languages(pDatabase);
    languages.Open(TMLoadString(IDS_SQL_LANGUAGES));
    CStringList known;
    while (!languages.IsEOF()) {
        known.AddTail(languages.m_Lang);
        languages.MoveNext();
    }
    for (LPCSTR lpszLang : codes) {
        if (known.Find(lpszLang) != NULL)
            continue;
        languages.AddNew();
        languages.m_Lang = lpszLang;
        languages.m_Indexed = FALSE;
        languages.m_Description = TMGetLangDescription(lpszLang);
        languages.Update();
        known.AddTail(lpszLang);
        engine.CreateLanguageTables(bSecondDb, lpszLang, nUpdateFlags);
    }
}

} // namespace

void CTMEngine::RegisterLanguage(BOOL bSecondDb, LPCSTR lpszLang, long nUpdateFlags)
{
    CDaoDatabase* pDatabase = DatabaseOf(bSecondDb);
    if (pDatabase == NULL || !pDatabase->IsOpen())
        return;
    try {
        AddMissingLanguages(*this, pDatabase, bSecondDb, {lpszLang}, nUpdateFlags);
    } catch (CDaoException* e) {
        e->Delete();
    }
}

void CTMEngine::RegisterLanguagePair(BOOL bSecondDb, LPCSTR lpszSource, LPCSTR lpszTarget, long nUpdateFlags)
{
    if (m_store.strLastPairSource == lpszSource && m_store.strLastPairTarget == lpszTarget)
        return;
    CDaoDatabase* pDatabase = DatabaseOf(bSecondDb);
    if (pDatabase == NULL || !pDatabase->IsOpen())
        return;
    try {
        AddMissingLanguages(*this, pDatabase, bSecondDb, {lpszSource, lpszTarget}, nUpdateFlags);
    } catch (CDaoException* e) {
        // Not remembered: the next update tries again.
        e->Delete();
        return;
    }
    m_store.strLastPairSource = lpszSource;
    m_store.strLastPairTarget = lpszTarget;
}

void CTMEngine::SetNow()
{
    m_store.now = COleDateTime::GetCurrentTime();
}

void CTMEngine::NowLiteral(CString& text)
{
    text = SqlDouble(m_store.now.m_dt);
}
