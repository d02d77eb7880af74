#include "object/tmdaoengine.h"

#include "afx/msgbox.h"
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
