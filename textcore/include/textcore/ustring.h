// CUString: the UTF-16 string of the editor side and the memory server.
// The framework's string design with 16-bit units: one pointer to the
// characters, a header before them, reference counting with copy-on-write,
// one shared empty block. Conversions from 8-bit text use g_mbcp.
#pragma once

#include "afx/archive.h"
#include "afx/collections.h"
#include "win/oleauto.h"
#include "win/types.h"

#include <cstdarg>

namespace textcore {
template <class S> class StringBlock;
template <class S> class StringText;
} // namespace textcore

// The code page of every conversion between the string classes and 8-bit
// text; 0 is the system's ANSI code page. Callers set it around their
// conversions; it belongs to the user-interface thread.
extern UINT g_mbcp;

// The header that stands directly before the characters in one heap block.
struct CUStringData {
    LONG nRefs;        // -1: a locked buffer (and the shared empty block)
    int nDataLength;   // units, without the terminator
    int nAllocLength;  // units of room, without the terminator

    WCHAR* data() { return reinterpret_cast<WCHAR*>(this + 1); }
};

class CUString {
public:
    CUString();
    CUString(const CUString& src);
    // A value below 0x10000 is a string-resource id.
    CUString(const WCHAR* psz);
    CUString(const WCHAR* pch, int nLength);
    CUString(WCHAR ch, int nRepeat);
    CUString(const char* psz);
    CUString(const unsigned char* psz);
    ~CUString();

    const CUString& operator=(const CUString& src);
    const CUString& operator=(const WCHAR* psz);
    const CUString& operator=(const char* psz);
    const CUString& operator=(const unsigned char* psz);
    const CUString& operator=(WCHAR ch);
    // The byte is widened with its sign: 0xE9 becomes U+FFE9.
    const CUString& operator=(char ch);

    const CUString& operator+=(const CUString& s);
    const CUString& operator+=(const WCHAR* psz);
    const CUString& operator+=(WCHAR ch);
    const CUString& operator+=(char ch);

    friend CUString operator+(const CUString& a, const CUString& b);
    friend CUString operator+(const CUString& a, const WCHAR* b);
    friend CUString operator+(const WCHAR* a, const CUString& b);
    friend CUString operator+(const CUString& a, WCHAR ch);
    friend CUString operator+(WCHAR ch, const CUString& b);
    friend CUString operator+(const CUString& a, char ch);
    friend CUString operator+(char ch, const CUString& b);

    int GetLength() const { return GetData()->nDataLength; }
    int GetAllocLength() const { return GetData()->nAllocLength; }
    BOOL IsEmpty() const { return GetData()->nDataLength == 0; }
    void Empty();
    WCHAR GetAt(int nIndex) const;
    WCHAR operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, WCHAR ch);
    operator const WCHAR*() const { return m_pchData; }

    int Compare(const WCHAR* psz) const;
    int CompareNoCase(const WCHAR* psz) const;
    int Collate(const WCHAR* psz) const;
    int CompareNoCaseNoBrksp(const WCHAR* psz) const;

    CUString Mid(int nFirst) const;
    CUString Mid(int nFirst, int nCount) const;
    CUString Left(int nCount) const;
    CUString Right(int nCount) const;
    CUString SpanIncluding(const WCHAR* pszCharSet) const;
    CUString SpanExcluding(const WCHAR* pszCharSet) const;

    int Find(WCHAR ch) const;
    int Find(const WCHAR* pszSub) const;
    int Find(const WCHAR* pszSub, int nStart) const;
    int ReverseFind(WCHAR ch) const;
    int FindOneOf(const WCHAR* pszCharSet) const;
    // The first pszSub at or after nStart, with or without regard to case
    // (the run-time library's wide upper-casing); -1 when nStart is at or
    // past the end, pszSub is empty, or there is none.
    int Find(int nStart, BOOL bMatchCase, const WCHAR* pszSub) const;
    // The first unit at or after nStart that occurs in pszCharSet, or -1.
    int FindOneOf(int nStart, const WCHAR* pszCharSet) const;
    // The editor's search; backwards it returns the index just after the match.
    int Find(int nStart, int bDown, int bMatchCase, int bWholeWord, const WCHAR* pszPattern) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    void TrimRight();
    void TrimLeft();
    int Replace(WCHAR chOld, WCHAR chNew);
    int Replace(const WCHAR* pszOld, const WCHAR* pszNew);
    int Remove(WCHAR ch);
    int Insert(int nIndex, const WCHAR* psz);
    // One unit at nIndex (clamped to the string); returns the new length.
    int Insert(int nIndex, WCHAR ch);
    // Returns the length the string had before the call.
    int Delete(int nIndex, int nCount = 1);

    void Format(const WCHAR* pszFormat, ...);
    void Format(UINT nFormatID, ...);
    void FormatMessageA(const WCHAR* pszFormat, ...);
    void FormatMessageA(UINT nFormatID, ...);

    BOOL LoadStringW(UINT nID);

    WCHAR* GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    WCHAR* GetBufferSetLength(int nNewLength);
    void FreeExtra();
    WCHAR* LockBuffer();
    void UnlockBuffer();

    BSTR AllocSysString() const;

    friend CArchive& operator<<(CArchive& ar, const CUString& s);
    friend CArchive& operator>>(CArchive& ar, CUString& s);

protected:
    // The storage and text algorithms this class shares with its 8-bit twin.
    template <class S> friend class textcore::StringBlock;
    template <class S> friend class textcore::StringText;

    WCHAR* m_pchData;

    void Init();
    CUStringData* GetData() const { return reinterpret_cast<CUStringData*>(m_pchData) - 1; }
    void AllocBuffer(int nLen);
    void Release();
    static void Release(CUStringData* pData);
    void CopyBeforeWrite();
    void AllocBeforeWrite(int nLen);
    void AllocCopy(CUString& dest, int nCopyLen, int nCopyIndex, int nExtraLen) const;
    void AssignCopy(int nSrcLen, const WCHAR* pszSrcData);
    void ConcatCopy(int nSrc1Len, const WCHAR* pszSrc1Data, int nSrc2Len, const WCHAR* pszSrc2Data);
    void ConcatInPlace(int nSrcLen, const WCHAR* pszSrcData);
    void FormatV(const WCHAR* pszFormat, va_list argList);
    static int SafeStrlen(const WCHAR* psz);

private:
    bool IsEmptyBlock() const;
    // Length and terminator; never touches the shared empty block.
    void SetDataLength(int nLength);
    void AssignFromMultiByte(const char* psz);
};

const CUString& AfxGetEmptyUString();

// Equality and order by unit values, as Compare.
inline bool operator==(const CUString& a, const CUString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CUString& a, const WCHAR* b) { return a.Compare(b) == 0; }
inline bool operator==(const WCHAR* a, const CUString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CUString& a, const CUString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CUString& a, const WCHAR* b) { return a.Compare(b) != 0; }
inline bool operator!=(const WCHAR* a, const CUString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CUString& a, const CUString& b) { return a.Compare(b) < 0; }
inline bool operator>(const CUString& a, const CUString& b) { return a.Compare(b) > 0; }
inline bool operator<=(const CUString& a, const CUString& b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CUString& a, const CUString& b) { return a.Compare(b) >= 0; }

// 8-bit <-> UTF-16 through g_mbcp into a caller's buffer of n units / bytes.
WCHAR* ZefA2WHelper(WCHAR* out, const char* in, int n);
char* ZefW2AHelper(char* out, const WCHAR* in, int n);

// The framework's hash maps: h = h * 33 + unit up to the first zero unit.
UINT HashUString(const WCHAR* key);

// Arrays, lists and maps of CUString archive each element in its own form.
template <>
void AFXAPI SerializeElements<CUString>(CArchive& ar, CUString* pElements, int nCount);

template <>
inline UINT AFXAPI HashKey<const CUString&>(const CUString& key)
{
    return HashUString(key);
}

template <>
inline UINT AFXAPI HashKey<CUString>(CUString key)
{
    return HashUString(key);
}
