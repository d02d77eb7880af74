// CAString storage: the shared design of textcore::StringBlock, and the forms
// that take UTF-16 text.
#include "textcore/astring.h"

#include "string_block.h"

using Block = textcore::StringBlock<CAString>;

// The string is built on the first call, so initialisers of static objects elsewhere can already
// use it. Callers all get the same object.
const CAString& AfxGetEmptyAString()
{
    static const CAString empty;
    return empty;
}

int CAString::SafeStrlen(const char* psz) { return Block::SafeStrlen(psz); }
bool CAString::IsEmptyBlock() const { return Block::IsEmptyBlock(*this); }
void CAString::Init() { Block::Init(*this); }
void CAString::AllocBuffer(int nLen) { Block::AllocBuffer(*this, nLen); }
void CAString::Release(CAStringData* pData) { Block::Release(pData); }
void CAString::Release() { Block::Release(*this); }
void CAString::SetDataLength(int nLength) { Block::SetDataLength(*this, nLength); }
// Strings can share one block, as the copy constructor sets up through InitShared, so a string
// needs a block of its own before a write, or the change would show in the others.
void CAString::CopyBeforeWrite() { Block::CopyBeforeWrite(*this); }
void CAString::AllocBeforeWrite(int nLen) { Block::AllocBeforeWrite(*this, nLen); }

void CAString::AllocCopy(CAString& dest, int nCopyLen, int nCopyIndex, int nExtraLen) const
{
    Block::AllocCopy(*this, dest, nCopyLen, nCopyIndex, nExtraLen);
}

void CAString::AssignCopy(int nSrcLen, const char* pszSrcData) { Block::AssignCopy(*this, nSrcLen, pszSrcData); }

void CAString::ConcatCopy(int nSrc1Len, const char* pszSrc1Data, int nSrc2Len, const char* pszSrc2Data)
{
    Block::ConcatCopy(*this, nSrc1Len, pszSrc1Data, nSrc2Len, pszSrc2Data);
}

void CAString::ConcatInPlace(int nSrcLen, const char* pszSrcData) { Block::ConcatInPlace(*this, nSrcLen, pszSrcData); }

// Construction

CAString::CAString() { Init(); }
CAString::CAString(const CAString& src) { Block::InitShared(*this, src); }

CAString::CAString(const char* psz)
{
    // Null would pass IS_INTRESOURCE as well, hence the test before it. Other pointer values below
    // 65536 are string resource ids: MAKEINTRESOURCE(101) loads string 101. Init comes first so
    // that the load works on a valid string.
    if (psz && IS_INTRESOURCE(psz)) {
        Init();
        LoadStringA(LOWORD(reinterpret_cast<ULONG_PTR>(psz)));
        return;
    }
    Block::InitUnits(*this, psz, SafeStrlen(psz));
}

CAString::CAString(const unsigned char* psz) : CAString(reinterpret_cast<const char*>(psz)) {}
CAString::CAString(const char* pch, int nLength) { Block::InitUnits(*this, pch, nLength); }
CAString::CAString(char ch, int nRepeat) { Block::InitRepeat(*this, ch, nRepeat); }

CAString::CAString(const WCHAR* psz)
{
    // Assignment replaces the content of an existing string, so the members must be valid before
    // it runs.
    Init();
    *this = psz;
}

CAString::~CAString() { Release(GetData()); }

// Assignment

const CAString& CAString::operator=(const CAString& src)
{
    Block::Assign(*this, src);
    return *this;
}

const CAString& CAString::operator=(const char* psz)
{
    // Unlike the constructor, this has no resource-id case: an id cast to a pointer would be read
    // as an address.
    AssignCopy(SafeStrlen(psz), psz);
    return *this;
}

const CAString& CAString::operator=(const unsigned char* psz)
{
    return *this = reinterpret_cast<const char*>(psz);
}

const CAString& CAString::operator=(const WCHAR* psz)
{
    // The length counts UTF-16 units, not the bytes that the converted text will take. Null gives
    // length 0 without a call to u16len.
    AssignFromWide(psz, psz ? static_cast<int>(u16len(psz)) : 0);
    return *this;
}

const CAString& CAString::operator=(char ch)
{
    // A lone character has no terminating zero after it, so its length is passed explicitly.
    AssignCopy(1, &ch);
    return *this;
}

// Concatenation

const CAString& CAString::operator+=(const CAString& s)
{
    // For s += s the source pointer lies in the buffer being extended, so the old block has to
    // outlive the copying.
    ConcatInPlace(s.GetLength(), s.m_pchData);
    return *this;
}

const CAString& CAString::operator+=(const char* psz)
{
    ConcatInPlace(SafeStrlen(psz), psz);
    return *this;
}

const CAString& CAString::operator+=(char ch)
{
    ConcatInPlace(1, &ch);
    return *this;
}

CAString operator+(const CAString& a, const CAString& b)
{
    return Block::Concat(a.GetLength(), a.m_pchData, b.GetLength(), b.m_pchData);
}

CAString operator+(const CAString& a, const char* b)
{
    // The left side brings its stored length, while b is measured up to its first zero byte.
    return Block::Concat(a.GetLength(), a.m_pchData, CAString::SafeStrlen(b), b);
}

CAString operator+(const char* a, const CAString& b)
{
    return Block::Concat(CAString::SafeStrlen(a), a, b.GetLength(), b.m_pchData);
}

CAString operator+(const CAString& a, char ch) { return Block::Concat(a.GetLength(), a.m_pchData, 1, &ch); }
CAString operator+(char ch, const CAString& b) { return Block::Concat(1, &ch, b.GetLength(), b.m_pchData); }

// Access and caller buffers

void CAString::Empty() { Block::Empty(*this); }
char CAString::GetAt(int nIndex) const { return Block::GetAt(*this, nIndex); }
void CAString::SetAt(int nIndex, char ch) { Block::SetAt(*this, nIndex, ch); }
char* CAString::GetBuffer(int nMinBufLength) { return Block::GetBuffer(*this, nMinBufLength); }
void CAString::ReleaseBuffer(int nNewLength) { Block::ReleaseBuffer(*this, nNewLength); }
// Reading from an archive copies exactly nNewLength bytes into this buffer and does not call
// ReleaseBuffer, so the length must already be set on return.
char* CAString::GetBufferSetLength(int nNewLength) { return Block::GetBufferSetLength(*this, nNewLength); }
void CAString::FreeExtra() { Block::FreeExtra(*this); }
char* CAString::LockBuffer() { return Block::LockBuffer(*this); }
void CAString::UnlockBuffer() { Block::UnlockBuffer(*this); }
