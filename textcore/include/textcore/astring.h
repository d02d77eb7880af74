// CAString: the 8-bit twin of CUString, with the same storage design,
// sharing rules and member names, single-byte units in place of UTF-16
// units. Its conversions from and to UTF-16 use g_mbcp (textcore/ustring.h).
#pragma once

#include "afx/archive.h"
#include "afx/collections.h"
#include "win/oleauto.h"
#include "win/types.h"

#include <cstdarg>

namespace textcore {
// Text lives behind a single pointer to its characters, and a header with the share count, length
// and capacity sits just ahead of them in the same block. Reading a length means stepping back
// from that pointer to the header, and passing the string as a C string copies nothing. Since
// several strings may refer to one block, writers need a block of their own before they touch its
// bytes. The comparison operators at the end all go through Compare, and the template
// specialisations fit the string into the collections as element and key.
template <class S> class StringBlock;
template <class S> class StringText;
} // namespace textcore

struct CAStringData {
    LONG nRefs;        // -1: a locked buffer (and the shared empty block)
    int nDataLength;   // bytes, without the terminator
    int nAllocLength;  // bytes of room, without the terminator

    // The text starts right after the header: with three four-byte fields that is 12 bytes past
    // this. GetData undoes exactly this step, so header and characters must stay in one
    // allocation.
    char* data() { return reinterpret_cast<char*>(this + 1); }
};

class CAString {
public:
    CAString();
    CAString(const CAString& src);
    // A value below 0x10000 is a string-resource id.
    CAString(const char* psz);
    CAString(const unsigned char* psz);
    CAString(const char* pch, int nLength);
    CAString(char ch, int nRepeat);
    // UTF-16 text converted through g_mbcp.
    CAString(const WCHAR* psz);
    ~CAString();

    const CAString& operator=(const CAString& src);
    const CAString& operator=(const char* psz);
    const CAString& operator=(const unsigned char* psz);
    const CAString& operator=(const WCHAR* psz);
    const CAString& operator=(char ch);

    const CAString& operator+=(const CAString& s);
    const CAString& operator+=(const char* psz);
    const CAString& operator+=(char ch);

    // One operand of each overload has to be a CAString, because the language doesn't let + be
    // redefined for two plain pointers.
    friend CAString operator+(const CAString& a, const CAString& b);
    friend CAString operator+(const CAString& a, const char* b);
    friend CAString operator+(const char* a, const CAString& b);
    friend CAString operator+(const CAString& a, char ch);
    friend CAString operator+(char ch, const CAString& b);

    int GetLength() const { return GetData()->nDataLength; }
    int GetAllocLength() const { return GetData()->nAllocLength; }
    // Goes by the stored length, not by the first byte: a string holding a single zero byte has
    // length 1 and is not empty.
    BOOL IsEmpty() const { return GetData()->nDataLength == 0; }
    void Empty();
    char GetAt(int nIndex) const;
    // Returns the byte by value, so s[0] = 'x' does not compile and cannot slip a write into a
    // block that other strings share.
    char operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, char ch);
    // The pointer leads into the string's own block; don't keep it past the string's life or
    // across a call that changes the text.
    operator const char*() const { return m_pchData; }

    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const;
    int Collate(const char* psz) const;
    int CompareNoCaseNoBrksp(const char* psz) const;

    CAString Mid(int nFirst) const;
    CAString Mid(int nFirst, int nCount) const;
    CAString Left(int nCount) const;
    CAString Right(int nCount) const;
    CAString SpanIncluding(const char* pszCharSet) const;
    CAString SpanExcluding(const char* pszCharSet) const;

    int Find(char ch) const;
    int Find(const char* pszSub) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszCharSet) const;
    // The editor's search on bytes; backwards it returns the index just
    // after the match.
    int Find(int nStart, int bDown, int bMatchCase, int bWholeWord, const char* pszPattern) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    void TrimRight();
    void TrimLeft();
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    int Remove(char ch);

    void Format(const char* pszFormat, ...);
    void Format(UINT nFormatID, ...);
    void FormatMessageA(const char* pszFormat, ...);
    void FormatMessageA(UINT nFormatID, ...);

    BOOL LoadStringA(UINT nID);

    // Bytes written through the returned pointer do not update nDataLength, so GetLength stays as
    // it was until the length is set again.
    char* GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    char* GetBufferSetLength(int nNewLength);
    void FreeExtra();
    char* LockBuffer();
    void UnlockBuffer();

    // Converted with the system's ANSI code page, not g_mbcp.
    BSTR AllocSysString() const;

    friend CArchive& operator<<(CArchive& ar, const CAString& s);
    friend CArchive& operator>>(CArchive& ar, CAString& s);

protected:
    // The storage and text algorithms this class shares with its UTF-16 twin.
    template <class S> friend class textcore::StringBlock;
    // A friend named with its namespace must already be declared, hence the forward declarations
    // ahead of the class.
    template <class S> friend class textcore::StringText;

    char* m_pchData;

    void Init();
    CAStringData* GetData() const { return reinterpret_cast<CAStringData*>(m_pchData) - 1; }
    void AllocBuffer(int nLen);
    void Release();
    // Takes the block rather than the string, so it works without looking at any m_pchData.
    static void Release(CAStringData* pData);
    void CopyBeforeWrite();
    void AllocBeforeWrite(int nLen);
    void AllocCopy(CAString& dest, int nCopyLen, int nCopyIndex, int nExtraLen) const;
    void AssignCopy(int nSrcLen, const char* pszSrcData);
    void ConcatCopy(int nSrc1Len, const char* pszSrc1Data, int nSrc2Len, const char* pszSrc2Data);
    void ConcatInPlace(int nSrcLen, const char* pszSrcData);
    void FormatV(const char* pszFormat, va_list argList);
    static int SafeStrlen(const char* psz);

private:
    // A count of -1 alone cannot tell the shared empty block from a locked buffer.
    bool IsEmptyBlock() const;
    void SetDataLength(int nLength);
    // nUnits counts UTF-16 units, not bytes; in a double-byte code page 3 units can need up to 6
    // bytes.
    void AssignFromWide(const WCHAR* psz, int nUnits);
};

const CAString& AfxGetEmptyAString();

// b reaches Compare as a bare pointer without its length, so whatever follows a zero byte inside b
// cannot count.
inline bool operator==(const CAString& a, const CAString& b) { return a.Compare(b) == 0; }
// Without the pointer overloads, s == "x" would be ambiguous between making a CAString of the
// literal and comparing two addresses.
inline bool operator==(const CAString& a, const char* b) { return a.Compare(b) == 0; }
// Swapping the operands is harmless here, as only equality with 0 is tested and not the sign.
inline bool operator==(const char* a, const CAString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CAString& a, const CAString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CAString& a, const char* b) { return a.Compare(b) != 0; }
inline bool operator!=(const char* a, const CAString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CAString& a, const CAString& b) { return a.Compare(b) < 0; }
inline bool operator>(const CAString& a, const CAString& b) { return a.Compare(b) > 0; }
inline bool operator<=(const CAString& a, const CAString& b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CAString& a, const CAString& b) { return a.Compare(b) >= 0; }

// The elements hold pointers, so storing their raw bytes would save addresses instead of text.
template <>
void AFXAPI SerializeElements<CAString>(CArchive& ar, CAString* pElements, int nCount);

// A specialisation is picked by the exact template argument, so the reference and value forms of
// the key type each need one. Both use the same hash, which keeps equal keys together whichever
// form a map is declared with.
template <>
inline UINT AFXAPI HashKey<const CAString&>(const CAString& key)
{
    return AfxHashString(key);
}

template <>
inline UINT AFXAPI HashKey<CAString>(CAString key)
{
    return AfxHashString(key);
}
