// Code-page conversion of the editor side. Every conversion between 8-bit
// text and UTF-16 goes through zefMultiByteToWideChar and
// zefWideCharToMultiByte: UTF-8 (65001) always by the library's own codec,
// code pages the system lacks through MLang, all others through the system.
// Failures are 0 (or FALSE), as with the system calls; nothing is raised.
#pragma once

#include "afx/cstring.h"
#include "win/codepage.h"
#include "win/mlang.h"
#include "win/types.h"

BOOL zefIsValidCodePage(UINT codePage);
int zefMultiByteToWideChar(UINT codePage, DWORD dwFlags, const char* lpMultiByteStr, int cbMultiByte,
                           WCHAR* lpWideCharStr, int cchWideChar);
int zefWideCharToMultiByte(UINT codePage, DWORD dwFlags, const WCHAR* lpWideCharStr, int cchWideChar,
                           char* lpMultiByteStr, int cbMultiByte, const char* lpDefaultChar,
                           BOOL* lpUsedDefaultChar);

// The own UTF-8 codec. Only MB_ERR_INVALID_CHARS (8) in dwFlags has an
// effect. The decoder reads four-byte sequences as surrogate pairs and fails
// (0, ERROR_INSUFFICIENT_BUFFER) when the destination is too short; the
// encoder writes each unit on its own (a surrogate pair as two three-byte
// sequences) and stops writing at the end of the destination.
int Utf8Decode(DWORD dwFlags, const char* lpSrc, int nSrcLen, WCHAR* lpDst, int nDstLen);
int Utf8Encode(const WCHAR* lpSrc, int nSrcLen, char* lpDst, int nDstLen);

// Text re-encoded from one code page to another through UTF-16; empty when
// either side fails.
CString ConvertCP(UINT fromCodePage, UINT toCodePage, CString text);
// One character in a code page; empty when it cannot be converted.
CString WCHARtoMultiByte(UINT codePage, WCHAR ch);

// The MLang road for code pages the system does not support. MLang is
// created on first use; when that fails the road stays closed for the
// process.
class CZefMlangConv {
public:
    // Constant-initialised, so conversions made by other modules' static
    // constructors find it ready.
    constexpr CZefMlangConv()
        : m_bFailed(0), m_pMultiLanguage(NULL), m_pMultiLanguage2(NULL), m_dwModeToUnicode(0),
          m_dwModeFromUnicode(0)
    {
    }
    // Releases the MLang objects, except those of the process-wide
    // converter (g_zefMlangConv): other modules' static destructors may
    // still convert, so they live until the process ends.
    ~CZefMlangConv();
    CZefMlangConv(const CZefMlangConv&) = delete;
    CZefMlangConv& operator=(const CZefMlangConv&) = delete;

    BOOL Init();
    BOOL zefIsValidCodePage(UINT codePage);
    int zefMultiByteToWideChar(UINT codePage, DWORD dwFlags, const char* lpMultiByteStr, int cbMultiByte,
                               WCHAR* lpWideCharStr, int cchWideChar);
    int zefWideCharToMultiByte(UINT codePage, DWORD dwFlags, const WCHAR* lpWideCharStr, int cchWideChar,
                               char* lpMultiByteStr, int cbMultiByte, const char* lpDefaultChar,
                               BOOL* lpUsedDefaultChar);

private:
    int m_bFailed;
    // The component's two interfaces; the stand-in offers both in one class.
    CMultiLanguage* m_pMultiLanguage;
    CMultiLanguage* m_pMultiLanguage2;
    DWORD m_dwModeToUnicode;   // MLang's state for stateful encodings,
    DWORD m_dwModeFromUnicode; // shared by all code pages
};

// The one converter of the module.
extern CZefMlangConv g_zefMlangConv;
