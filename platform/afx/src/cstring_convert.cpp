// CString conversions to and from UTF-16 (through the ANSI code page),
// BSTRs and string resources.
#include "afx/cstring.h"

#include <cstring>

#include "afx/exceptions.h"
#include "afx/resources.h"
#include "win/codepage.h"
#include "win/oleauto.h"
#include "win/system.h"

void CString::AssignWide(LPCWSTR lpsz)
{
    int nSrcLen = lpsz == NULL ? 0 : static_cast<int>(u16len(lpsz));
    if (nSrcLen == 0) {
        Empty();
        return;
    }
    // Ask for the exact size: a UTF-8 code page needs up to three bytes a unit.
    int nBytes = WideCharToMultiByte(CP_ACP, 0, lpsz, nSrcLen, NULL, 0, NULL, NULL);
    if (nBytes <= 0) {
        Empty();
        return;
    }
    CString converted;
    converted.AllocBuffer(nBytes);
    WideCharToMultiByte(CP_ACP, 0, lpsz, nSrcLen, converted.m_pchData, nBytes, NULL, NULL);
    converted.ReleaseBuffer(); // text up to the first zero byte
    *this = converted;
}

BSTR CString::AllocSysString() const
{
    int nLen = GetData()->nDataLength;
    int nWide = nLen == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, m_pchData, nLen, NULL, 0);
    BSTR bstr = SysAllocStringLen(NULL, nWide);
    if (bstr == NULL)
        AfxThrowMemoryException();
    if (nWide != 0)
        MultiByteToWideChar(CP_ACP, 0, m_pchData, nLen, bstr, nWide);
    return bstr;
}

BSTR CString::SetSysString(BSTR* pbstr) const
{
    int nLen = GetData()->nDataLength;
    int nWide = nLen == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, m_pchData, nLen, NULL, 0);
    if (!SysReAllocStringLen(pbstr, NULL, nWide))
        AfxThrowMemoryException();
    if (nWide != 0)
        MultiByteToWideChar(CP_ACP, 0, m_pchData, nLen, *pbstr, nWide);
    return *pbstr;
}

BOOL CString::LoadString(UINT nID)
{
    // A program's texts may live in a library it has joined to the
    // resource chain.
    HINSTANCE hModule = AfxFindStringResourceHandle(nID);
    if (hModule == NULL)
        hModule = AfxGetResourceHandle();
    // Most texts fit 256 bytes. While the text fills the buffer to within one
    // byte it may have been cut, so try again 256 bytes larger.
    char szTemp[256];
    int nLen = ::LoadStringA(hModule, nID, szTemp, sizeof szTemp);
    if (nLen < 0)
        nLen = 0;
    if (static_cast<int>(sizeof szTemp) - nLen > 1) {
        AssignCopy(nLen, szTemp);
        return nLen > 0;
    }
    int nSize = sizeof szTemp;
    do {
        nSize += 256;
        nLen = ::LoadStringA(hModule, nID, GetBuffer(nSize - 1), nSize);
        if (nLen < 0)
            nLen = 0;
    } while (nSize - nLen <= 1);
    ReleaseBuffer(nLen);
    return nLen > 0;
}
