// Stand-in for the multi-language component: the list of code pages it knows
// and conversions for code pages the system calls (win/codepage.h) do not
// take, such as ISO-2022-JP, EUC-JP, HZ and GB18030.
//
// CreateMultiLanguage gives the component, or null when it is "not
// installed" (SetMultiLanguageAvailable(false)), so callers' fallbacks can
// be tested. The object holds no state: conversions carry the shift state of
// stateful encodings from one call to the next in the caller's mode word.
#pragma once

#include "win/types.h"

#include <memory>
#include <vector>

#define MAX_MIMECP_NAME 64
#define MAX_MIMECSET_NAME 50
#define MAX_MIMEFACE_NAME 32

#define MIMECONTF_MAILNEWS 0x00000001
#define MIMECONTF_BROWSER 0x00000002
#define MIMECONTF_MINIMAL 0x00000004
#define MIMECONTF_IMPORT 0x00000008
#define MIMECONTF_SAVABLE_MAILNEWS 0x00000100
#define MIMECONTF_SAVABLE_BROWSER 0x00000200
#define MIMECONTF_EXPORT 0x00000400
#define MIMECONTF_PRIVCONVERTER 0x00010000
#define MIMECONTF_VALID 0x00020000
#define MIMECONTF_VALID_NLS 0x00040000
#define MIMECONTF_MIME_IE4 0x10000000
#define MIMECONTF_MIME_LATEST 0x20000000
#define MIMECONTF_MIME_REGISTRY 0x40000000

#define MLCONVCHARF_AUTODETECT 0x00000001
#define MLCONVCHARF_NCR_ENTITIZE 0x00000002
#define MLCONVCHARF_NAME_ENTITIZE 0x00000004
#define MLCONVCHARF_USEDEFCHAR 0x00000008
#define MLCONVCHARF_NOBESTFITCHARS 0x00000010

typedef struct tagMIMECPINFO {
    DWORD dwFlags;
    UINT uiCodePage;
    UINT uiFamilyCodePage;
    WCHAR wszDescription[MAX_MIMECP_NAME];
    WCHAR wszWebCharset[MAX_MIMECSET_NAME];
    WCHAR wszHeaderCharset[MAX_MIMECSET_NAME];
    WCHAR wszBodyCharset[MAX_MIMECSET_NAME];
    WCHAR wszFixedWidthFont[MAX_MIMEFACE_NAME];
    WCHAR wszProportionalFont[MAX_MIMEFACE_NAME];
    BYTE bGDICharset;
} MIMECPINFO, *PMIMECPINFO;

class CMultiLanguage {
public:
    // Every code page whose flags include all of grfFlags (all of them for
    // 0), in ascending order. Each is MIMECONTF_VALID; the ones the system
    // calls convert too are also MIMECONTF_VALID_NLS.
    std::vector<MIMECPINFO> EnumCodePages(DWORD grfFlags) const;

    // S_OK and the code page's information, or E_FAIL when it is unknown.
    HRESULT GetCodePageInfo(UINT uiCodePage, PMIMECPINFO pCodePageInfo) const;
    HRESULT GetFamilyCodePage(UINT uiCodePage, UINT* puiFamilyCodePage) const;

    // Converts *pcSrcSize bytes (-1: up to the terminator, which is not
    // converted) into at most *pcDstSize units, or only measures when pDstStr
    // is null. On return *pcSrcSize holds the bytes converted and *pcDstSize
    // the units written (or needed). A destination too small takes what fits;
    // a character cut by the end of the source is left for the next call.
    // With MLCONVCHARF_USEDEFCHAR a byte that cannot be read becomes
    // lpFallBack ("?" when null), otherwise U+FFFD. S_FALSE for a code page
    // it does not convert, E_INVALIDARG for missing sizes.
    HRESULT ConvertStringToUnicodeEx(DWORD* pdwMode, DWORD dwEncoding, const CHAR* pSrcStr,
                                     UINT* pcSrcSize, WCHAR* pDstStr, UINT* pcDstSize,
                                     DWORD dwFlag, const WCHAR* lpFallBack) const;
    // The reverse, sizes in units and bytes. A character the code page lacks
    // becomes lpFallBack with MLCONVCHARF_USEDEFCHAR, "&#NNNN;" with
    // MLCONVCHARF_NCR_ENTITIZE, the code page's "?" otherwise. The text always
    // ends in the encoding's initial shift state.
    HRESULT ConvertStringFromUnicodeEx(DWORD* pdwMode, DWORD dwEncoding, const WCHAR* pSrcStr,
                                       UINT* pcSrcSize, CHAR* pDstStr, UINT* pcDstSize,
                                       DWORD dwFlag, const WCHAR* lpFallBack) const;

    HRESULT ConvertStringToUnicode(DWORD* pdwMode, DWORD dwEncoding, const CHAR* pSrcStr,
                                   UINT* pcSrcSize, WCHAR* pDstStr, UINT* pcDstSize) const
    {
        return ConvertStringToUnicodeEx(pdwMode, dwEncoding, pSrcStr, pcSrcSize, pDstStr,
                                        pcDstSize, 0, nullptr);
    }
    HRESULT ConvertStringFromUnicode(DWORD* pdwMode, DWORD dwEncoding, const WCHAR* pSrcStr,
                                     UINT* pcSrcSize, CHAR* pDstStr, UINT* pcDstSize) const
    {
        return ConvertStringFromUnicodeEx(pdwMode, dwEncoding, pSrcStr, pcSrcSize, pDstStr,
                                          pcDstSize, 0, nullptr);
    }
};

// The component, or null when it is made unavailable.
std::unique_ptr<CMultiLanguage> CreateMultiLanguage();
void SetMultiLanguageAvailable(bool available);
