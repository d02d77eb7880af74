// The MLang road of the zef conversion functions.
#include "textcore/zefconv.h"

#include <vector>

// Converts text by way of two MLang objects, which Init creates on first need and the converter
// owns. The validity check asks one of them, the conversions use the other. Each of these calls
// looks at the failure mark first, then runs Init, then checks the pointer it needs. The
// conversions count as the system calls do: a destination length of 0 asks for the size, and a
// source length of -1 counts the terminator in the result.
CZefMlangConv g_zefMlangConv;

namespace {

const WCHAR kFallback[] = u"?";

// A length of -1 is resolved by counting up to the terminator, which is left out: "ab" with -1
// gives 2, so a size query gets 10 units of room.
template <class Ch>
int SourceLength(const Ch* src, int srcLen)
{
    if (srcLen != -1)
        return srcLen;
    int n = 0;
    while (src[n])
        ++n;
    return n;
}

} // namespace

CZefMlangConv::~CZefMlangConv()
{
    if (this == &g_zefMlangConv)
        return;
    delete m_pMultiLanguage;
    delete m_pMultiLanguage2;
}

// Creates both objects or keeps neither. It does not look at m_bFailed itself, so callers test
// that first; otherwise a failed creation would be tried again on every call.
BOOL CZefMlangConv::Init()
{
    if (!m_pMultiLanguage)
        m_pMultiLanguage = CreateMultiLanguage().release();
    if (m_pMultiLanguage && !m_pMultiLanguage2)
        m_pMultiLanguage2 = CreateMultiLanguage().release();
    if (!m_pMultiLanguage || !m_pMultiLanguage2) {
        // Once creation has failed the road stays closed for the process.
        m_bFailed = 1;
        delete m_pMultiLanguage;
        delete m_pMultiLanguage2;
        m_pMultiLanguage = NULL;
        m_pMultiLanguage2 = NULL;
        return FALSE;
    }
    return TRUE;
}

BOOL CZefMlangConv::zefIsValidCodePage(UINT codePage)
{
    if (m_bFailed)
        return FALSE;
    Init();
    if (!m_pMultiLanguage)
        return FALSE;
    MIMECPINFO info;
    return m_pMultiLanguage->GetCodePageInfo(codePage, &info) == S_OK;
}

int CZefMlangConv::zefMultiByteToWideChar(UINT codePage, DWORD /*dwFlags: not passed on*/, const char* lpMultiByteStr,
                                          int cbMultiByte, WCHAR* lpWideCharStr, int cchWideChar)
{
    if (m_bFailed)
        return 0;
    Init();
    if (!m_pMultiLanguage2 || !lpMultiByteStr)
        return 0;

    // A size query converts into scratch room of five units a byte.
    std::vector<WCHAR> scratch;
    WCHAR* dst = lpWideCharStr;
    int dstLen = cchWideChar;
    if (!dst || dstLen == 0) {
        dstLen = SourceLength(lpMultiByteStr, cbMultiByte) * 5;
        scratch.assign(static_cast<size_t>(dstLen) + 1, 0);
        dst = scratch.data();
    }

    // -1 becomes the largest UINT, which tells MLang that the source ends at its terminator.
    UINT srcSize = static_cast<UINT>(cbMultiByte);
    UINT dstSize = static_cast<UINT>(dstLen);
    const HRESULT hr = m_pMultiLanguage2->ConvertStringToUnicodeEx(&m_dwModeToUnicode, codePage, lpMultiByteStr,
                                                                  &srcSize, dst, &dstSize, MLCONVCHARF_USEDEFCHAR,
                                                                  kFallback);
    if (FAILED(hr))
        return 0;
    const int produced = static_cast<int>(dstSize);
    if (cbMultiByte != -1)
        return produced;
    // MLang's count leaves the terminator out, so it is written here when there is room and
    // counted below: 3 units produced return 4.
    if (lpWideCharStr && cchWideChar > produced)
        lpWideCharStr[produced] = 0;
    return produced + 1;
}

int CZefMlangConv::zefWideCharToMultiByte(UINT codePage, DWORD /*dwFlags*/, const WCHAR* lpWideCharStr,
                                          int cchWideChar, char* lpMultiByteStr, int cbMultiByte,
                                          const char* /*lpDefaultChar: ignored*/, BOOL* /*lpUsedDefaultChar*/)
{
    if (m_bFailed)
        return 0;
    Init();
    if (!m_pMultiLanguage2 || !lpWideCharStr)
        return 0;

    std::vector<char> scratch;
    char* dst = lpMultiByteStr;
    int dstLen = cbMultiByte;
    // A size query really converts, with five bytes of room per unit, and drops the text with the
    // scratch buffer.
    if (!dst || dstLen == 0) {
        dstLen = SourceLength(lpWideCharStr, cchWideChar) * 5;
        scratch.assign(static_cast<size_t>(dstLen) + 1, 0);
        dst = scratch.data();
    }

    UINT srcSize = static_cast<UINT>(cchWideChar);
    UINT dstSize = static_cast<UINT>(dstLen);
    const HRESULT hr = m_pMultiLanguage2->ConvertStringFromUnicodeEx(&m_dwModeFromUnicode, codePage, lpWideCharStr,
                                                                    &srcSize, dst, &dstSize, MLCONVCHARF_USEDEFCHAR,
                                                                    kFallback);
    if (FAILED(hr))
        return 0;
    const int produced = static_cast<int>(dstSize);
    if (cchWideChar != -1)
        return produced;
    if (lpMultiByteStr && cbMultiByte > produced)
        lpMultiByteStr[produced] = 0;
    return produced + 1;
}
