// The option word, the last error and the forced release of locks.
#include "object/tmdaoengine.h"

#include "dao/dao.h"
#include "object/tmbstr.h"
#include "tmserver/tmoptions.h"

STDMETHODIMP CTMDaoEngine::SetOptions(LONG nOptions)
{
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        long nNew = nOptions;
        if (IsDatabaseOpen())
            nNew = SettleUpdateLock(m_nOptions, nNew);
        else
            nNew &= ~TMOPT_UPDATE_LOCK; // no memory, no lock to hold
        if (nNew & TMOPT_RESET) {
            Reset();
            nNew &= ~TMOPT_RESET;
        }
        m_nOptions = nNew;
    });
}

STDMETHODIMP CTMDaoEngine::GetOptions(LONG* retval)
{
    *retval = 0;
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        *retval = static_cast<LONG>(m_nOptions);
    });
}

STDMETHODIMP CTMDaoEngine::GetLastError(BSTR* bstrError, LONG* nErrCode)
{
    // Always answered, also while the object is busy: it tells why a call
    // was refused.
    *nErrCode = m_nLastErrorCode;
    *bstrError = m_strLastError.IsEmpty() ? NULL : TMBSTRFromAnsi(m_strLastError);
    return S_OK;
}

STDMETHODIMP CTMDaoEngine::ReleaseUpdateControl(BSTR* bstrLang)
{
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        const CString code = TMLangCodeFromBSTR(bstrLang);
        if (!IsDatabaseOpen())
            return;
        // Whoever took it: this is how a lock left by a crashed user goes.
        if (DropUpdateControl())
            m_nOptions &= ~TMOPT_UPDATE_LOCK;
        if (IsIndexLocked(code))
            UnlockIndex(code);
    });
}
