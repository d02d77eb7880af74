// clsUNCName: the network form (\\machine\share\path) of a name on a drive,
// through the drive's network connection or a folder the machine shares;
// also the system family and the machine's name.
#pragma once

#include <optional>

#include "com/automation_object.h"
#include "doctools/zeftools.h"
#include "runtime/zef_text.h"

class clsUNCName : public CAutomationObject<clsUNCName, IDispatch, &IID__clsUNCName> {
public:
    ZString UNCName();
    bool IsWinNT();
    bool IsWin95();
    ZString MachineName();

    STDMETHODIMP get_uncNeedAdminPrivs(short* retval);
    STDMETHODIMP put_uncNeedAdminPrivs(short value);
    STDMETHODIMP GetUNCName(BSTR* retval);
    STDMETHODIMP IsWinNTMember(short* retval);
    STDMETHODIMP IsWin95Member(short* retval);
    STDMETHODIMP CurrentMachineName(BSTR* retval);
    STDMETHODIMP get_Filename(BSTR* retval);
    STDMETHODIMP put_Filename(BSTR value);
    STDMETHODIMP get_UseShare(short* retval);
    STDMETHODIMP put_UseShare(short value);
    DECLARE_DISPATCH_TABLE()

private:
    ZString FromShares(const ZString& name);

    ZString m_filename;
    bool m_useShare = false;
    bool m_needAdminPrivs = false;
    // Read once, each on its first use.
    std::optional<DWORD> m_platformForNT;
    std::optional<std::pair<DWORD, DWORD>> m_versionFor95;
};
