// The lstr* calls on 8-bit and UTF-16 text.
#include "win/system.h"

#include <type_traits>

namespace {

// Measures, copies and compares zero-terminated text through templates shared by the 8-bit and
// UTF-16 calls. The lstrlen and lstrcpy functions check for null themselves because Length does
// not, while CopyN and Compare handle it inside. The comparisons differ only in the fold function
// they hand to Compare.
template <class Char>
size_t Length(const Char* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// maxLength counts the terminator: with 4, "hello" becomes "hel". A null pointer or a limit below
// 1 leaves the destination untouched.
template <class Char>
Char* CopyN(Char* dst, const Char* src, int maxLength)
{
    if (!dst || !src || maxLength <= 0)
        return dst;
    int i = 0;
    for (; i < maxLength - 1 && src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

// Folds only A to Z, so accented letters still differ by case.
template <class Char>
unsigned AsciiLower(Char c)
{
    const unsigned u = static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(c));
    return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

// Byte 0xE9 gives 233 even where char is signed, so it sorts after ASCII.
template <class Char>
unsigned Unchanged(Char c)
{
    return static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(c));
}

// NULL sorts before every string, as on the original platform.
template <class Char, class Fold>
int Compare(const Char* a, const Char* b, Fold fold)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    // The loop ends at the first difference or a shared terminator, so neither string is read past
    // its end. "ab" sorts before "abc" because 0 is the lowest value.
    for (;; ++a, ++b) {
        const unsigned ca = fold(*a);
        const unsigned cb = fold(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

} // namespace

// Unlike lstrlenW, this needs a non-null pointer.
size_t u16len(const WCHAR* s)
{
    return Length(s);
}

int lstrlenA(LPCSTR lpString)
{
    return lpString ? static_cast<int>(Length(lpString)) : 0;
}

int lstrlenW(LPCWSTR lpString)
{
    return lpString ? static_cast<int>(Length(lpString)) : 0;
}

LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2)
{
    // The original reports a bad pointer with NULL instead of faulting.
    if (!lpString1 || !lpString2)
        return NULL;
    // The extra 1 covers the terminator, so CopyN cuts nothing off.
    return CopyN(lpString1, lpString2, static_cast<int>(Length(lpString2)) + 1);
}

LPWSTR lstrcpyW(LPWSTR lpString1, LPCWSTR lpString2)
{
    // The original reports a bad pointer with NULL instead of faulting.
    if (!lpString1 || !lpString2)
        return NULL;
    return CopyN(lpString1, lpString2, static_cast<int>(Length(lpString2)) + 1);
}

LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength)
{
    return CopyN(lpString1, lpString2, iMaxLength);
}

LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength)
{
    return CopyN(lpString1, lpString2, iMaxLength);
}

int lstrcmpA(LPCSTR lpString1, LPCSTR lpString2)
{
    return Compare(lpString1, lpString2, Unchanged<char>);
}

// Orders by UTF-16 unit value, not by locale.
int lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2)
{
    return Compare(lpString1, lpString2, Unchanged<WCHAR>);
}

int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2)
{
    return Compare(lpString1, lpString2, AsciiLower<char>);
}

int lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2)
{
    return Compare(lpString1, lpString2, AsciiLower<WCHAR>);
}
