// CUString and 8-bit text: g_mbcp, the conversions through it, the helper
// functions of the document and view code, and BSTR hand-over.
#include "textcore/ustring.h"

#include "afx/exceptions.h"
#include "textcore/zefconv.h"
#include "unit_text.h"

#include <cstring>

UINT g_mbcp = 0;

void CUString::AssignFromMultiByte(const char* psz)
{
    const int nBytes = psz ? static_cast<int>(strlen(psz)) : 0;
    if (nBytes == 0) {
        Empty();
        return;
    }
    // A code page never gives more units than bytes, so the bytes' count
    // (and the terminator) is room enough.
    AllocBeforeWrite(nBytes);
    if (zefMultiByteToWideChar(g_mbcp, 0, psz, -1, m_pchData, nBytes + 1) == 0) {
        Empty();
        return;
    }
    SetDataLength(textcore::UnitLenWithin(m_pchData, nBytes));
}

// The result is always terminated within n: a conversion that fails leaves
// out empty, and the encoder's cut text ends at the buffer's last place.
WCHAR* ZefA2WHelper(WCHAR* out, const char* in, int n)
{
    if (!in)
        return NULL;
    if (n <= 0)
        return out;
    out[0] = 0;
    if (zefMultiByteToWideChar(g_mbcp, 0, in, -1, out, n) == 0)
        out[0] = 0;
    return out;
}

char* ZefW2AHelper(char* out, const WCHAR* in, int n)
{
    if (!in)
        return NULL;
    if (n <= 0)
        return out;
    out[0] = 0;
    if (zefWideCharToMultiByte(g_mbcp, 0, in, -1, out, n, NULL, NULL) == 0)
        out[0] = 0;
    out[n - 1] = 0;
    return out;
}

BSTR CUString::AllocSysString() const
{
    BSTR bstr = SysAllocStringLen(m_pchData, static_cast<UINT>(GetData()->nDataLength));
    if (!bstr)
        AfxThrowMemoryException();
    return bstr;
}
