// UpgradeDatabase: a memory of layout 1.06, 1.07 or 1.08 brought to 1.09 in
// place, step by step. All steps form one unit of work: a failure leaves
// the file as it was (filters included) and Open offers the upgrade again.
#include "object/tmdaoengine.h"

#include "dao/dao.h"
#include "tmserver/tmpump.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "recordsets/tmsystemsets.h"
#include "engine/tmtransaction.h"

int CTMDaoEngine::UpgradeDatabase()
{
    CTMWaitCursor wait;
    CTMTransaction work(m_pDatabase);
    if (m_dFileVersion < 1.07)
        UpgradeTo107();
    if (m_dFileVersion < 1.08 || (m_dFileVersion == 1.08 && ReadSubVersion() < 3))
        UpgradeTo108();
    UpgradeTo109();

    CTMSystemSet system(m_pDatabase);
    system.Open(TMLoadString(IDS_SQL_SYSTEM_ALL));
    system.Edit();
    system.m_Version = m_dVersion;
    system.m_SubVersion = 0;
    system.Update();
    system.Close();
    work.Commit();
    m_dFileVersion = m_dVersion;
    return 1;
}
