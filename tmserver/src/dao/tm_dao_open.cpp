// Opening a memory file: the layout version decides whether it can be used
// as it is, must be upgraded first, or is no memory of this program.
#include "object/tmdaoengine.h"

#include <unistd.h>

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "dao/lockwaitaction.h"
#include "tmserver/tmoptions.h"
#include "tmserver/tmpump.h"
#include "resources/tmresource.h"

namespace {

// Layouts this program reads; older ones are upgraded in place.
constexpr double kOldestVersion = 1.06;

} // namespace

BOOL CTMDaoEngine::OpenMainDatabase(const CString& strFileName, BOOL bReadOnly)
{
    try {
        m_pDatabase->Open(strFileName, (m_nOptions & TMOPT_EXCLUSIVE) != 0, bReadOnly, "");
    } catch (CDaoException* e) {
        // Another user has the file (or we asked for it alone): the memory
        // cannot be opened, which 977 says.
        if (e->m_pErrorInfo == NULL || e->m_pErrorInfo->m_lErrorCode != daoErrFileInUse)
            throw;
        e->Delete();
    }
    return m_pDatabase->IsOpen();
}

LONG CTMDaoEngine::OpenMemory(const CString& strFileName)
{
    ClearLastError();
    CTMWaitCursor wait;
    if (!m_strFileName.IsEmpty() && IsDatabaseOpen())
        CloseMemory();
    // Opening and reading the layout wait for another user's lock once.
    CDaoLockWaitAction action;
    try {
        m_strFileName = strFileName;
        m_bReadOnly = access(strFileName, W_OK) != 0;
        if (!OpenMainDatabase(strFileName, m_bReadOnly)) {
            wait.End();
            ShowMessage(IDS_TM_UNABLE_TO_OPEN, MB_ICONWARNING, 0);
            m_strFileName.Empty();
            CloseKeepingError();
            return 1;
        }
        m_pWorkspace = m_pDatabase->m_pWorkspace;
        BuildFieldTypes();
        m_dFileVersion = ReadVersion(m_pDatabase);
        wait.End();
        if (m_dFileVersion == 0) {
            ShowMessage(IDS_TM_NOT_A_MEMORY, MB_ICONWARNING, 0);
            CloseKeepingError();
            return 1;
        }
        if (m_dFileVersion < kOldestVersion || m_dFileVersion > m_dVersion) {
            ShowMessage(IDS_TM_BAD_VERSION, MB_ICONWARNING, 0);
            CloseKeepingError();
            return 1;
        }
        if (m_dFileVersion < m_dVersion) {
            if (ShowMessage(IDS_TM_UPGRADE_QUESTION, MB_ICONINFORMATION, 1) != IDYES) {
                CloseKeepingError();
                return 1;
            }
            if (m_bReadOnly) {
                ShowMessage(IDS_TM_UPGRADE_READ_ONLY, MB_ICONWARNING, 0);
                CloseKeepingError();
                return 1;
            }
            CTMWaitCursor upgradeWait;
            // An upgrade that did not finish leaves the file unusable here.
            if (!UpgradeDatabase()) {
                CloseKeepingError();
                return 1;
            }
        }
        m_nFileSubVersion = ReadSubVersion();
        if (m_bReadOnly)
            ShowMessage(IDS_TM_READ_ONLY, MB_ICONWARNING, 0);
        ResetTextCache();
        return 0;
    } catch (CDaoException* e) {
        wait.End();
        ReportDaoException(e);
        CloseKeepingError();
    } catch (CMemoryException* e) {
        wait.End();
        ReportMemoryException(e);
        if (IsDatabaseOpen())
            CloseKeepingError();
    }
    return 1;
}
