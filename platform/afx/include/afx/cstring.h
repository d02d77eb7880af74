// The framework's 8-bit string: one pointer to the characters, a header before
// them in the same block, reference counting with copy before write, and one
// shared empty block. Wide text converts through the ANSI code page.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <type_traits>

#include "win/message.h"
#include "win/oleauto.h"
#include "win/types.h"

class CArchive;

// An argument of Format as it goes through "...": objects that stand for
// text (CString and the wide string classes) become their characters, since
// an object itself cannot travel there.
template <typename T>
auto AfxFormatArg(const T& arg)
{
    if constexpr (std::is_class_v<T> && std::is_convertible_v<const T&, LPCSTR>) {
        return static_cast<LPCSTR>(arg);
    } else if constexpr (std::is_class_v<T> && std::is_convertible_v<const T&, LPCWSTR>) {
        return static_cast<LPCWSTR>(arg);
    } else {
        static_assert(!std::is_class_v<T> || std::is_trivially_copyable_v<T>,
                      "this object cannot be passed to a printf-style format");
        return arg;
    }
}

struct CStringData {
    LONG nRefs; // -1: locked buffer (or the shared empty block)
    int nDataLength;
    int nAllocLength;
    // nAllocLength + 1 characters follow

    char* data() { return reinterpret_cast<char*>(this + 1); }
};

class CString {
public:
    CString();
    CString(const CString& stringSrc);
    CString(std::nullptr_t);
    CString(char ch, int nRepeat = 1);
    // A value below 0x10000 is a string-resource id.
    CString(LPCSTR lpsz);
    CString(LPCSTR lpch, int nLength);
    CString(const unsigned char* psz);
    CString(LPCWSTR lpsz);
    ~CString();

    const CString& operator=(const CString& stringSrc);
    const CString& operator=(char ch);
    const CString& operator=(LPCSTR lpsz);
    const CString& operator=(const unsigned char* psz);
    const CString& operator=(LPCWSTR lpsz);
    const CString& operator=(std::nullptr_t);

    const CString& operator+=(const CString& string);
    const CString& operator+=(char ch);
    const CString& operator+=(LPCSTR lpsz);

    friend CString operator+(const CString& string1, const CString& string2);
    friend CString operator+(const CString& string, char ch);
    friend CString operator+(char ch, const CString& string);
    friend CString operator+(const CString& string, LPCSTR lpsz);
    friend CString operator+(LPCSTR lpsz, const CString& string);

    int GetLength() const { return GetData()->nDataLength; }
    int GetAllocLength() const { return GetData()->nAllocLength; }
    BOOL IsEmpty() const { return GetData()->nDataLength == 0; }
    void Empty();

    // No bounds check, as in the framework.
    char GetAt(int nIndex) const { return m_pchData[nIndex]; }
    char operator[](int nIndex) const { return m_pchData[nIndex]; }
    void SetAt(int nIndex, char ch);
    operator LPCSTR() const { return m_pchData; }

    int Compare(LPCSTR lpsz) const;
    int CompareNoCase(LPCSTR lpsz) const;
    int Collate(LPCSTR lpsz) const;

    CString Mid(int nFirst, int nCount) const;
    CString Mid(int nFirst) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCSTR lpszCharSet) const;
    CString SpanExcluding(LPCSTR lpszCharSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    void TrimRight();
    void TrimRight(char chTarget);
    void TrimRight(LPCSTR lpszTargets);
    void TrimLeft();
    void TrimLeft(char chTarget);
    void TrimLeft(LPCSTR lpszTargets);

    int Replace(char chOld, char chNew);
    int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
    int Remove(char chRemove);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR pstr);
    // Returns the length before the call, as the framework does.
    int Delete(int nIndex, int nCount = 1);

    int Find(char ch) const;
    int Find(char ch, int nStart) const;
    int Find(LPCSTR lpszSub) const;
    int Find(LPCSTR lpszSub, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR lpszCharSet) const;

    // printf formatting: %s takes 8-bit text, %S, %ls and %lS take UTF-16
    // text, %C and %lc a UTF-16 character; l is 32-bit as on the original
    // platform, ll and I64 are 64-bit.
    // String objects among the arguments are passed as their characters, as
    // the framework's callers expect.
    template <typename... Args>
    void Format(LPCSTR lpszFormat, const Args&... args)
    {
        FormatPassed(lpszFormat, AfxFormatArg(args)...);
    }
    template <typename... Args>
    void Format(UINT nFormatID, const Args&... args)
    {
        FormatPassed(nFormatID, AfxFormatArg(args)...);
    }
    void FormatV(LPCSTR lpszFormat, va_list argList);
    // The system's message formatter: %1 ... %99, optionally %n!printf!.
    // win/message.h maps the name to FormatMessageA, as the system headers do.
    template <typename... Args>
    void FormatMessage(LPCSTR lpszFormat, const Args&... args)
    {
        FormatMessagePassed(lpszFormat, AfxFormatArg(args)...);
    }
    template <typename... Args>
    void FormatMessage(UINT nFormatID, const Args&... args)
    {
        FormatMessagePassed(nFormatID, AfxFormatArg(args)...);
    }

    BOOL LoadString(UINT nID);

    BSTR AllocSysString() const;
    BSTR SetSysString(BSTR* pbstr) const;

    LPSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    LPSTR GetBufferSetLength(int nNewLength);
    void FreeExtra();
    LPSTR LockBuffer();
    void UnlockBuffer();

    friend CArchive& operator<<(CArchive& ar, const CString& string);
    friend CArchive& operator>>(CArchive& ar, CString& string);

protected:
    LPSTR m_pchData;

    CStringData* GetData() const { return reinterpret_cast<CStringData*>(m_pchData) - 1; }
    void Init();
    void AllocCopy(CString& dest, int nCopyLen, int nCopyIndex, int nExtraLen) const;
    void AllocBuffer(int nLen);
    void AssignCopy(int nSrcLen, LPCSTR lpszSrcData);
    void ConcatCopy(int nSrc1Len, LPCSTR lpszSrc1Data, int nSrc2Len, LPCSTR lpszSrc2Data);
    void ConcatInPlace(int nSrcLen, LPCSTR lpszSrcData);
    void CopyBeforeWrite();
    void AllocBeforeWrite(int nLen);
    void Release();
    static void Release(CStringData* pData);
    static int SafeStrlen(LPCSTR lpsz);
    static void FreeData(CStringData* pData);

private:
    void AssignWide(LPCWSTR lpsz);
    void FormatPassed(LPCSTR lpszFormat, ...);
    void FormatPassed(UINT nFormatID, ...);
    void FormatMessagePassed(LPCSTR lpszFormat, ...);
    void FormatMessagePassed(UINT nFormatID, ...);
    void FormatMessageV(LPCSTR lpszFormat, va_list* pArgList);
    void TrimRightWhere(bool (*isTrimmed)(char, LPCSTR), LPCSTR lpszTargets);
    void TrimLeftWhere(bool (*isTrimmed)(char, LPCSTR), LPCSTR lpszTargets);
};

const CString& AfxGetEmptyString();

bool operator==(const CString& s1, const CString& s2);
bool operator==(const CString& s1, LPCSTR s2);
bool operator==(LPCSTR s1, const CString& s2);
bool operator!=(const CString& s1, const CString& s2);
bool operator!=(const CString& s1, LPCSTR s2);
bool operator!=(LPCSTR s1, const CString& s2);
bool operator<(const CString& s1, const CString& s2);
bool operator<(const CString& s1, LPCSTR s2);
bool operator<(LPCSTR s1, const CString& s2);
bool operator>(const CString& s1, const CString& s2);
bool operator>(const CString& s1, LPCSTR s2);
bool operator>(LPCSTR s1, const CString& s2);
bool operator<=(const CString& s1, const CString& s2);
bool operator<=(const CString& s1, LPCSTR s2);
bool operator<=(LPCSTR s1, const CString& s2);
bool operator>=(const CString& s1, const CString& s2);
bool operator>=(const CString& s1, LPCSTR s2);
bool operator>=(LPCSTR s1, const CString& s2);
