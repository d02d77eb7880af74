#include "object/tmdaoengine.h"

#include "afx/exceptions.h"
#include "afx/msgbox.h"
#include "dao/exception.h"
#include "resources/tmresource.h"

CTMCallScope::CTMCallScope(CTMDaoEngine& engine) : m_engine(engine), m_bRefused(engine.IsPumping())
{
    // A client that lets go of the object inside the call (from a message
    // handler run by the pump) must not pull it away under the running code.
    m_engine.AddRef();
    if (m_bRefused)
        m_engine.ShowMessage(IDS_TM_BUSY, MB_ICONWARNING, 0);
}

CTMCallScope::~CTMCallScope()
{
    m_engine.Release();
}

HRESULT CTMDaoEngine::RunMethod(const TMMethodEntry& entry, const std::function<void()>& body)
{
    CTMCallScope call(*this);
    if (call.Refused())
        return S_OK;
    if (entry.eUses == TMUsesBefore::Write || (entry.eUses == TMUsesBefore::WriteWhenDue && m_pendingUses.IsDue()))
        WritePendingUses();
    if (entry.bClearError)
        ClearLastError();
    if (entry.bNeedsMemory && !IsDatabaseOpen()) {
        if (entry.nClosedMessage != 0)
            ShowMessage(entry.nClosedMessage, MB_ICONWARNING, 0);
        return S_OK;
    }
    try {
        body();
    } catch (CDaoException* e) {
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
    }
    return S_OK;
}
