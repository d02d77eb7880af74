// Locks between users, kept in the memory file itself: a lock is an index
// on TMSystem whose existence means that it is taken. The database refuses
// to create an index that exists, which makes taking one an atomic
// test-and-set across processes.
#include "object/tmdaoengine.h"

#include <memory>

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "dao/lockwaitaction.h"
#include "tmserver/tmoptions.h"
#include "tmserver/tmpump.h"
#include "resources/tmresource.h"
#include "schema/tmschema.h"
#include "win/system.h"

namespace {

const char kLockTable[] = "TMSystem";
const char kUpdateLock[] = "UpdateControl";

constexpr int kUpdateLockAttempts = 10;
constexpr DWORD kUpdateLockWait = 1000;
constexpr int kIndexLockRetries = 20;
constexpr DWORD kIndexLockWait = 500;

void CreateLock(CDaoDatabase& database, LPCSTR lpszName)
{
    const TMIndexLayout lock = {lpszName, "Version", false, false};
    TMCreateIndex(database, kLockTable, lock);
}

void DropLock(CDaoDatabase& database, LPCSTR lpszName)
{
    CDaoTableDef tableDef(&database);
    tableDef.Open(kLockTable);
    tableDef.DeleteIndex(lpszName);
    tableDef.Close();
}

// Raises the database's error when the file cannot be read.
bool LockExists(CDaoDatabase& database, LPCSTR lpszName)
{
    CDaoTableDef tableDef(&database);
    tableDef.Open(kLockTable);
    for (short i = 0; i < tableDef.GetIndexCount(); ++i) {
        CDaoIndexInfo info;
        tableDef.GetIndexInfo(i, info);
        if (info.m_strName.CompareNoCase(lpszName) == 0)
            return true;
    }
    return false;
}

} // namespace

int CTMDaoEngine::AcquireUpdateControl()
{
    // The tries and the waits between them are one wait of the user's: it
    // ends with the lock wait limit, also where another user's work keeps
    // the whole file and each try would wait that long by itself.
    CDaoLockWaitAction action;
    for (int attempt = 0; attempt < kUpdateLockAttempts; ++attempt) {
        try {
            CreateLock(*m_pDatabase, kUpdateLock);
            return 1;
        } catch (CDaoException* e) {
            e->Delete();
        }
        if (action.IsSpent())
            break;
        // The holder works in another process: wait for it, without
        // pumping the client's messages.
        action.Pause(kUpdateLockWait);
    }
    return 0;
}

int CTMDaoEngine::DropUpdateControl()
{
    try {
        DropLock(*m_pDatabase, kUpdateLock);
        return 1;
    } catch (CDaoException* e) {
        e->Delete();
        return 0;
    }
}

int CTMDaoEngine::IsUpdateLocked()
{
    try {
        return LockExists(*m_pDatabase, kUpdateLock) ? 1 : 0;
    } catch (CDaoException* e) {
        e->Delete();
        return -1;
    }
}

int CTMDaoEngine::LockIndex(LPCSTR lpszLang, BOOL bShowWait)
{
    const CString name = IndexTableName(lpszLang);
    std::unique_ptr<CTMWaitCursor> pWait;
    bool locked = false;
    // The tries and the waits between them are one wait of the user's. A
    // try refused because another user's work showed no progress for a
    // while is tried again like a lock that is held; once the waits
    // together reach the lock wait limit (another user's work keeps the
    // whole file, each try would wait that long again), the lock is refused.
    CDaoLockWaitAction action;
    for (int failures = 0;;) {
        try {
            CreateLock(*m_pDatabase, name);
            locked = true;
            break;
        } catch (CDaoException* e) {
            e->Delete();
        }
        ++failures;
        if (bShowWait && failures == 1)
            pWait = std::make_unique<CTMWaitCursor>();
        if (failures > kIndexLockRetries || action.IsSpent())
            break;
        PumpWaitingMessages();
        if (pWait)
            pWait->Restore();
        action.Pause(kIndexLockWait);
    }
    pWait.reset();
    if (!locked) {
        ShowMessage(IDS_TM_INDEX_LOCKED, MB_ICONWARNING, 0);
        return 0;
    }
    m_heldIndexLocks.AddTail(name);
    return 1;
}

int CTMDaoEngine::UnlockIndex(LPCSTR lpszLang)
{
    const CString name = IndexTableName(lpszLang);
    if (POSITION pos = m_heldIndexLocks.Find(name))
        m_heldIndexLocks.RemoveAt(pos);
    try {
        DropLock(*m_pDatabase, name);
        return 1;
    } catch (CDaoException* e) {
        e->Delete();
        return 0;
    }
}

int CTMDaoEngine::IsIndexLocked(LPCSTR lpszLang)
{
    try {
        CDaoTableDef tableDef(m_pDatabase);
        tableDef.Open(kLockTable);
        CDaoIndexInfo info;
        tableDef.GetIndexInfo(IndexTableName(lpszLang), info);
        return 1;
    } catch (CDaoException* e) {
        e->Delete();
        return 0;
    }
}

long CTMDaoEngine::SettleUpdateLock(long nOld, long nNew)
{
    if (nOld & TMOPT_UPDATE_LOCK) {
        if ((nNew & TMOPT_RESET) || !(nNew & TMOPT_UPDATE_LOCK)) {
            // A drop that fails leaves the bit as long as the lock is still
            // in the file (or the file cannot tell): it is still this
            // object's. Only a lock that is gone is reported as gone.
            if (DropUpdateControl() || IsUpdateLocked() == 0)
                nNew &= ~TMOPT_UPDATE_LOCK;
            else
                nNew |= TMOPT_UPDATE_LOCK;
        }
    } else if (nNew & TMOPT_UPDATE_LOCK) {
        if (!AcquireUpdateControl())
            nNew &= ~TMOPT_UPDATE_LOCK;
    }
    return nNew;
}

void CTMDaoEngine::ReleaseHeldLocks()
{
    if (IsDatabaseOpen()) {
        if (m_nOptions & TMOPT_UPDATE_LOCK)
            DropUpdateControl();
        while (!m_heldIndexLocks.IsEmpty()) {
            const CString name = m_heldIndexLocks.RemoveHead();
            try {
                DropLock(*m_pDatabase, name);
            } catch (CDaoException* e) {
                e->Delete();
            }
        }
    }
    m_heldIndexLocks.RemoveAll();
    // No memory, no lock: the bit never outlives the file it was taken on.
    m_nOptions &= ~TMOPT_UPDATE_LOCK;
}
