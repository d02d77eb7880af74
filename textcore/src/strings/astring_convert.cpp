// CAString and UTF-16 text: the conversion through g_mbcp and BSTR
// hand-over.
#include "textcore/astring.h"

#include "afx/exceptions.h"
#include "textcore/ustring.h"
#include "textcore/zefconv.h"
#include "unit_text.h"

void CAString::AssignFromWide(const WCHAR* psz, int nUnits)
{
    if (nUnits == 0) {
        Empty();
        return;
    }
    // The block is sized by asking the converter, not by a fixed number of
    // bytes a unit: UTF-8 needs up to three bytes for one unit.
    const int nBytes = zefWideCharToMultiByte(g_mbcp, 0, psz, nUnits, NULL, 0, NULL, NULL);
    if (nBytes <= 0) {
        Empty();
        return;
    }
    AllocBeforeWrite(nBytes);
    if (zefWideCharToMultiByte(g_mbcp, 0, psz, nUnits, m_pchData, nBytes, NULL, NULL) == 0) {
        Empty();
        return;
    }
    m_pchData[nBytes] = 0;
    SetDataLength(textcore::UnitLen(m_pchData));
}

BSTR CAString::AllocSysString() const
{
    const int nLength = GetData()->nDataLength;
    const int nUnits = nLength == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, m_pchData, nLength, NULL, 0);
    BSTR bstr = SysAllocStringLen(NULL, static_cast<UINT>(nUnits));
    if (!bstr)
        AfxThrowMemoryException();
    if (nUnits > 0)
        MultiByteToWideChar(CP_ACP, 0, m_pchData, nLength, bstr, nUnits);
    return bstr;
}
