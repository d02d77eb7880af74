// CUString storage: the shared design of textcore::StringBlock, and the forms
// that take 8-bit text or single bytes.
#include "textcore/ustring.h"

#include "string_block.h"

using Block = textcore::StringBlock<CUString>;

// The object is built on the first call, so other static initializers can use it whatever their
// order. Callers all get a reference to the same string.
const CUString& AfxGetEmptyUString()
{
    static const CUString empty;
    return empty;
}

int CUString::SafeStrlen(const WCHAR* psz) { return Block::SafeStrlen(psz); }
bool CUString::IsEmptyBlock() const { return Block::IsEmptyBlock(*this); }
void CUString::Init() { Block::Init(*this); }
void CUString::AllocBuffer(int nLen) { Block::AllocBuffer(*this, nLen); }
// Takes the block itself, as the destructor needs; the overload below takes the string.
void CUString::Release(CUStringData* pData) { Block::Release(pData); }
void CUString::Release() { Block::Release(*this); }
void CUString::SetDataLength(int nLength) { Block::SetDataLength(*this, nLength); }
// For edits that keep the present text, such as MakeUpper. AllocBeforeWrite below serves callers
// that replace the whole text, such as AssignFromMultiByte.
void CUString::CopyBeforeWrite() { Block::CopyBeforeWrite(*this); }
void CUString::AllocBeforeWrite(int nLen) { Block::AllocBeforeWrite(*this, nLen); }

// The range is the caller's duty: StringText clamps nCopyIndex and nCopyLen to the text before it
// calls this.
void CUString::AllocCopy(CUString& dest, int nCopyLen, int nCopyIndex, int nExtraLen) const
{
    Block::AllocCopy(*this, dest, nCopyLen, nCopyIndex, nExtraLen);
}

void CUString::AssignCopy(int nSrcLen, const WCHAR* pszSrcData) { Block::AssignCopy(*this, nSrcLen, pszSrcData); }

void CUString::ConcatCopy(int nSrc1Len, const WCHAR* pszSrc1Data, int nSrc2Len, const WCHAR* pszSrc2Data)
{
    Block::ConcatCopy(*this, nSrc1Len, pszSrc1Data, nSrc2Len, pszSrc2Data);
}

void CUString::ConcatInPlace(int nSrcLen, const WCHAR* pszSrcData) { Block::ConcatInPlace(*this, nSrcLen, pszSrcData); }

// Construction

CUString::CUString() { Init(); }
CUString::CUString(const CUString& src) { Block::InitShared(*this, src); }

CUString::CUString(const WCHAR* psz)
{
    // A pointer value below 65536 is a string resource ID, as MAKEINTRESOURCE makes it. NULL would
    // pass that test too, so it is ruled out first and goes to InitUnits with the other pointers.
    if (psz && IS_INTRESOURCE(psz)) {
        // LoadStringW assigns to this string, so its block must be set up first. When the resource
        // is missing the string stays empty, without an error.
        Init();
        LoadStringW(LOWORD(reinterpret_cast<ULONG_PTR>(psz)));
        return;
    }
    Block::InitUnits(*this, psz, SafeStrlen(psz));
}

// No resource ID test here: pch is taken as text.
CUString::CUString(const WCHAR* pch, int nLength) { Block::InitUnits(*this, pch, nLength); }
CUString::CUString(WCHAR ch, int nRepeat) { Block::InitRepeat(*this, ch, nRepeat); }

CUString::CUString(const char* psz)
{
    // AssignFromMultiByte works on an existing block, so Init has to come first. NULL, empty text
    // and a failed conversion all leave the string empty.
    Init();
    AssignFromMultiByte(psz);
}

CUString::CUString(const unsigned char* psz) : CUString(reinterpret_cast<const char*>(psz)) {}

CUString::~CUString() { Release(GetData()); }

// Assignment

const CUString& CUString::operator=(const CUString& src)
{
    Block::Assign(*this, src);
    return *this;
}

// Unlike the constructor, this does not load a resource when psz holds an ID; the value is used as
// a text pointer.
const CUString& CUString::operator=(const WCHAR* psz)
{
    AssignCopy(SafeStrlen(psz), psz);
    return *this;
}

const CUString& CUString::operator=(const char* psz)
{
    AssignFromMultiByte(psz);
    return *this;
}

const CUString& CUString::operator=(const unsigned char* psz)
{
    return *this = reinterpret_cast<const char*>(psz);
}

const CUString& CUString::operator=(WCHAR ch)
{
    // The explicit length of 1 makes a terminator after ch unnecessary.
    AssignCopy(1, &ch);
    return *this;
}

namespace {

// A char is widened with its sign, without any code page.
WCHAR WidenSigned(char ch)
{
    // The cast to signed char gives the same result whether or not the compiler's char is signed.
    // 0x41 becomes 0x0041, but 0xE9 is -23 and becomes 0xFFE9.
    return static_cast<WCHAR>(static_cast<short>(static_cast<signed char>(ch)));
}

} // namespace

// A single char does not pass through g_mbcp, while the const char* overload does, so the same
// byte above 0x7F can give different units.
const CUString& CUString::operator=(char ch)
{
    return *this = WidenSigned(ch);
}

// Concatenation

const CUString& CUString::operator+=(const CUString& s)
{
    ConcatInPlace(s.GetLength(), s.m_pchData);
    return *this;
}

const CUString& CUString::operator+=(const WCHAR* psz)
{
    ConcatInPlace(SafeStrlen(psz), psz);
    return *this;
}

const CUString& CUString::operator+=(WCHAR ch)
{
    ConcatInPlace(1, &ch);
    return *this;
}

const CUString& CUString::operator+=(char ch)
{
    return *this += WidenSigned(ch);
}

CUString operator+(const CUString& a, const CUString& b)
{
    // Both lengths are passed along, so Concat gets the sizes of the two parts without measuring
    // the text again.
    return Block::Concat(a.GetLength(), a.m_pchData, b.GetLength(), b.m_pchData);
}

CUString operator+(const CUString& a, const WCHAR* b)
{
    return Block::Concat(a.GetLength(), a.m_pchData, CUString::SafeStrlen(b), b);
}

CUString operator+(const WCHAR* a, const CUString& b)
{
    return Block::Concat(CUString::SafeStrlen(a), a, b.GetLength(), b.m_pchData);
}

CUString operator+(const CUString& a, WCHAR ch) { return Block::Concat(a.GetLength(), a.m_pchData, 1, &ch); }
CUString operator+(WCHAR ch, const CUString& b) { return Block::Concat(1, &ch, b.GetLength(), b.m_pchData); }
// Widened with its sign, as in operator=(char), then handled by the WCHAR form.
CUString operator+(const CUString& a, char ch) { return a + WidenSigned(ch); }
CUString operator+(char ch, const CUString& b) { return WidenSigned(ch) + b; }

// Access and caller buffers

void CUString::Empty() { Block::Empty(*this); }
WCHAR CUString::GetAt(int nIndex) const { return Block::GetAt(*this, nIndex); }
void CUString::SetAt(int nIndex, WCHAR ch) { Block::SetAt(*this, nIndex, ch); }
// A caller that writes through the pointer must call ReleaseBuffer afterwards, so that the stored
// length matches the text again.
WCHAR* CUString::GetBuffer(int nMinBufLength) { return Block::GetBuffer(*this, nMinBufLength); }
void CUString::ReleaseBuffer(int nNewLength) { Block::ReleaseBuffer(*this, nNewLength); }
// The length is set at once, so a caller that fills exactly nNewLength units, as the archive's
// operator>> does, needs no ReleaseBuffer.
WCHAR* CUString::GetBufferSetLength(int nNewLength) { return Block::GetBufferSetLength(*this, nNewLength); }
void CUString::FreeExtra() { Block::FreeExtra(*this); }
WCHAR* CUString::LockBuffer() { return Block::LockBuffer(*this); }
void CUString::UnlockBuffer() { Block::UnlockBuffer(*this); }
