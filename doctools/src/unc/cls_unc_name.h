// clsUNCName: the network form (\\machine\share\path) of a name on a drive,
// through the drive's network connection or a folder the machine shares;
// also the system family and the machine's name.
#pragma once

#include <optional>

#include "com/automation_object.h"
#include "doctools/zeftools.h"
#include "doctools/zeftools_interfaces.h"
#include "runtime/zef_text.h"

class clsUNCName : public CAutomationObject<clsUNCName, ZefTools::_clsUNCName, &IID__clsUNCName> {
public:
    ZString UNCName();
    bool IsWinNT();
    bool IsWin95();
    ZString MachineName();

    STDMETHODIMP get_uncNeedAdminPrivs(short* retval) override;
    STDMETHODIMP put_uncNeedAdminPrivs(short value) override;
    STDMETHODIMP GetUNCName(BSTR* retval) override;
    STDMETHODIMP IsWinNTMember(short* retval) override;
    STDMETHODIMP IsWin95Member(short* retval) override;
    STDMETHODIMP CurrentMachineName(BSTR* retval) override;
    STDMETHODIMP get_Filename(BSTR* retval) override;
    STDMETHODIMP put_Filename(BSTR value) override;
    STDMETHODIMP get_UseShare(short* retval) override;
    STDMETHODIMP put_UseShare(short value) override;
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
