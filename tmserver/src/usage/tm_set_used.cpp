// SetUsed: the translation editor counts one use of a unit each time it
// takes a match from the memory. It never reports: a unit or language the
// memory does not hold, a read-only file or a database error leave the
// memory as it was.
#include "object/tmdaoengine.h"

#include <cstring>

#include "dao/dao.h"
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
            COleVariant key(nTID);
            if (m_pTargetDataSet->Seek("=", &key) && m_pTargetDataSet->CanUpdate()) {
                m_pTargetDataSet->Edit();
                ++m_pTargetDataSet->m_NoUsed;
                m_pTargetDataSet->Update();
            }
            if (m_pTargetAuxSet->Seek("=", &key) && m_pTargetAuxSet->CanUpdate()) {
                m_pTargetAuxSet->Edit();
                m_pTargetAuxSet->m_LastUsed = COleDateTime::GetCurrentTime();
                m_pTargetAuxSet->Update();
            }
        } catch (CException* e) {
            e->Delete();
            // A set left in the middle of an edit is no use to the next caller.
            m_pTargetDataSet.Close();
            m_pTargetAuxSet.Close();
            std::memset(m_szTargetLang, 0, sizeof m_szTargetLang);
        }
    });
}
