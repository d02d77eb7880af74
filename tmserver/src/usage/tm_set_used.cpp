// SetUsed: the translation editor counts one use of a unit each time it
// takes a match from the memory. It never reports: a unit or language the
// memory does not hold, a read-only file or a database error leave the
// memory as it was.
#include "object/tmdaoengine.h"

#include <cstring>

#include "dao/dao.h"
#include "engine/tmtransaction.h"
#include "object/tmbstr.h"
#include "recordsets/tmdatasets.h"
#include "tmserver/tmoptions.h"

STDMETHODIMP CTMDaoEngine::SetUsed(LONG nTID, BSTR* bstrLang, LONG* retval)
{
    // The editor reads nothing from the result.
    *retval = 0;
    return RunMethod(TMMethodEntry::NeedsMemory(0).Uses(TMUsesBefore::Keep), [&] {
        m_pendingUses.Add(TMAnsiFromBSTR(bstrLang), nTID, COleDateTime::GetCurrentTime());
        if (!(GetOptionWord() & TMOPT_KEEP_WORD_INDEX) || m_pendingUses.IsDue())
            WritePendingUses();
    });
}

void CTMDaoEngine::ForgetTargetTables()
{
    // A set left in the middle of an edit is no use to the next caller.
    m_target.data.Close();
    m_target.aux.Close();
    std::memset(m_target.szLang, 0, sizeof m_target.szLang);
}

void CTMDaoEngine::CountUses(const CTMPendingUses::Unit& unit)
{
    COleVariant key(unit.nTID);
    if (m_target.data->Seek("=", &key) && m_target.data->CanUpdate()) {
        m_target.data->Edit();
        m_target.data->m_NoUsed += unit.nUses;
        m_target.data->Update();
    }
    if (m_target.aux->Seek("=", &key) && m_target.aux->CanUpdate()) {
        m_target.aux->Edit();
        m_target.aux->m_LastUsed = unit.lastUsed;
        m_target.aux->Update();
    }
}

void CTMDaoEngine::WritePendingUses()
{
    if (m_pendingUses.IsEmpty())
        return;
    const std::vector<CTMPendingUses::Language> languages = m_pendingUses.Take();
    if (!IsDatabaseOpen())
        return;
    try {
        // The counts and dates of the uses go in together: one commit, and
        // never a count without its date.
        CTMTransaction transaction(m_pDatabase);
        for (const CTMPendingUses::Language& language : languages) {
            // A language the memory does not hold leaves the others to count.
            try {
                if (!OpenTargetTables(language.code.c_str(), TRUE, FALSE, 0))
                    continue;
            } catch (CDaoException* e) {
                e->Delete();
                ForgetTargetTables();
                continue;
            }
            for (const CTMPendingUses::Unit& unit : language.units)
                CountUses(unit);
        }
        transaction.Commit();
    } catch (CException* e) {
        e->Delete();
        ForgetTargetTables();
    }
}
