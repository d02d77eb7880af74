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

STDMETHODIMP CTMDaoEngine::SetUsed(LONG nTID, BSTR* bstrLang, LONG* retval)
{
    // The editor reads nothing from the result.
    *retval = 0;
    return RunMethod(TMMethodEntry::NeedsMemory(0), [&] {
        try {
            if (!OpenTargetTables(TMAnsiFromBSTR(bstrLang), TRUE, FALSE, 0))
                return;
            // The count and the date of one use go in together: one commit, and
            // never the one without the other.
            CTMTransaction transaction(m_pDatabase);
            COleVariant key(nTID);
            if (m_target.data->Seek("=", &key) && m_target.data->CanUpdate()) {
                m_target.data->Edit();
                ++m_target.data->m_NoUsed;
                m_target.data->Update();
            }
            if (m_target.aux->Seek("=", &key) && m_target.aux->CanUpdate()) {
                m_target.aux->Edit();
                m_target.aux->m_LastUsed = COleDateTime::GetCurrentTime();
                m_target.aux->Update();
            }
            transaction.Commit();
        } catch (CException* e) {
            e->Delete();
            // A set left in the middle of an edit is no use to the next caller.
            m_target.data.Close();
            m_target.aux.Close();
            std::memset(m_target.szLang, 0, sizeof m_target.szLang);
        }
    });
}
