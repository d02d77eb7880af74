// The option word, the last error and the forced release of locks.
#include "object/tmdaoengine.h"

#include "dao/dao.h"
#include "object/tmbstr.h"
#include "tmserver/tmoptions.h"

STDMETHODIMP CTMDaoEngine::SetOptions(LONG nOptions)
{
    CTMCallScope call(*this);
    if (call.Refused())
        return S_OK;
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
    return S_OK;
}

STDMETHODIMP CTMDaoEngine::GetOptions(LONG* retval)
{
    *retval = 0;
    CTMCallScope call(*this);
    if (call.Refused())
        return S_OK;
    *retval = static_cast<LONG>(m_nOptions);
    return S_OK;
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
    CTMCallScope call(*this);
    if (call.Refused())
        return S_OK;
    ClearLastError();
    const CString code = TMLangCodeFromBSTR(bstrLang);
    if (!IsDatabaseOpen())
        return S_OK;
    // Whoever took it: this is how a lock left by a crashed user goes.
    if (DropUpdateControl())
        m_nOptions &= ~TMOPT_UPDATE_LOCK;
    try {
        if (IsIndexLocked(code))
            UnlockIndex(code);
    } catch (CDaoException* e) {
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
    }
    return S_OK;
}
