// The text operations CUString and CAString share, written once over the
// string class S: comparison, extraction, searches and changes of the text.
// What differs between the classes comes in as arguments: the whole-word
// separator set, the trimming white space and how far one character reaches
// (one unit, or a multibyte character of CAString). S names StringText a
// friend.
#pragma once

#include "afx/exceptions.h"
#include "runtime_text.h"
#include "string_algorithms.h"
#include "unit_text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <type_traits>

namespace textcore {

// Reading operations compare, return a position, or hand a clamped range to AllocCopy to build a
// new string. Changing operations call CopyBeforeWrite first, take their pointers into the block
// only after it, and set the new length last if the text became longer or shorter. The Replace
// that takes two texts also copies both before its own block can move. Positions and lengths count
// units, not characters.
template <class S>
class StringText {
public:
    using Ch = std::remove_pointer_t<decltype(S::m_pchData)>;

    // A null argument is read as empty text, so Compare with NULL gives 0 for an empty string and
    // FindOneOf with NULL gives -1. The array is static because the returned pointer outlives this
    // call.
    static const Ch* OrEmpty(const Ch* psz)
    {
        static constexpr Ch kEmpty[] = {0};
        return psz ? psz : kEmpty;
    }

    // Comparison

    static int Compare(const S& s, const Ch* psz) { return UnitCmp(s.m_pchData, OrEmpty(psz)); }
    static int CompareNoCase(const S& s, const Ch* psz) { return rt::CompareNoCase(s.m_pchData, OrEmpty(psz)); }
    static int Collate(const S& s, const Ch* psz) { return rt::Collate(s.m_pchData, OrEmpty(psz)); }

    static int CompareNoCaseNoBrksp(const S& s, const Ch* psz)
    {
        const std::basic_string<Ch> mine = WithSpacesForNoBreak(s.m_pchData);
        const std::basic_string<Ch> theirs = WithSpacesForNoBreak(OrEmpty(psz));
        return rt::CompareNoCase(mine.c_str(), theirs.c_str());
    }

    // Extraction

    static S Mid(const S& s, int nFirst, int nCount)
    {
        const int nLength = s.GetLength();
        nFirst = std::clamp(nFirst, 0, nLength);
        // nFirst is clamped first, so the upper bound here cannot be negative. With length 5,
        // nFirst 3 and nCount 9, the count becomes 2; with nFirst 8 the start becomes 5 and the
        // count 0, giving an empty string.
        nCount = std::clamp(nCount, 0, nLength - nFirst);
        S dest;
        s.AllocCopy(dest, nCount, nFirst, 0);
        return dest;
    }

    static S MidFrom(const S& s, int nFirst)
    {
        // Done before the subtraction below, where a large negative start could overflow. A start
        // past the end gives a negative count, which Mid clamps to 0.
        if (nFirst < 0)
            nFirst = 0;
        return Mid(s, nFirst, s.GetLength() - nFirst);
    }

    static S Left(const S& s, int nCount)
    {
        nCount = std::clamp(nCount, 0, s.GetLength());
        S dest;
        s.AllocCopy(dest, nCount, 0, 0);
        return dest;
    }

    static S Right(const S& s, int nCount)
    {
        const int nLength = s.GetLength();
        nCount = std::clamp(nCount, 0, nLength);
        S dest;
        s.AllocCopy(dest, nCount, nLength - nCount, 0);
        return dest;
    }

    static S Span(const S& s, const Ch* pszCharSet, bool including)
    {
        // With a null set, including gives an empty string and excluding gives the text up to its
        // first zero unit.
        return Left(s, UnitSpan(s.m_pchData, OrEmpty(pszCharSet), including));
    }

    // Searches

    static int Find(const S& s, Ch ch) { return IndexOf(s, UnitChr(ConstData(s), ch)); }
    static int ReverseFind(const S& s, Ch ch) { return IndexOf(s, UnitRChr(ConstData(s), ch)); }

    static int Find(const S& s, const Ch* pszSub, int nStart)
    {
        if (!pszSub)
            return -1;
        if (nStart < 0)
            nStart = 0;
        // A start equal to the length is allowed: it points at the terminator, where an empty
        // pattern is still found. Anything beyond would point past the text.
        if (nStart > s.GetLength())
            return -1;
        return IndexOf(s, UnitStr(ConstData(s) + nStart, pszSub));
    }

    static int FindOneOf(const S& s, const Ch* pszCharSet)
    {
        const int n = UnitSpan(s.m_pchData, OrEmpty(pszCharSet), false);
        // The span ends either at a unit of the set or at the terminator; a nonzero unit here
        // tells a hit from the end of the text.
        return s.m_pchData[n] ? n : -1;
    }

    // The editor's search compares k units at a time: by value when the case
    // must match, else as the run-time library's case-blind comparison.
    static bool EditorUnitsEqual(const Ch* text, const Ch* pattern, int k, int bMatchCase)
    {
        if (bMatchCase)
            return memcmp(text, pattern, static_cast<size_t>(k) * sizeof(Ch)) == 0;
        return rt::CompareNoCaseN(text, pattern, k) == 0;
    }

    // Changes

    static void MakeUpper(S& s)
    {
        s.CopyBeforeWrite();
        for (Ch* p = s.m_pchData; *p; ++p)
            *p = rt::ToUpper(*p);
    }

    static void MakeLower(S& s)
    {
        s.CopyBeforeWrite();
        for (Ch* p = s.m_pchData; *p; ++p)
            *p = rt::ToLower(*p);
    }

    static void MakeReverse(S& s)
    {
        // Must come before the pointers are taken, since the string may get a new block here.
        s.CopyBeforeWrite();
        std::reverse(s.m_pchData, s.m_pchData + UnitLen(s.m_pchData));
    }

    // isSpace(p) tells white space at p; step(p) is the size of the
    // character at p.
    template <class IsSpace, class Step>
    static void TrimRight(S& s, IsSpace isSpace, Step step)
    {
        s.CopyBeforeWrite();
        const int cut = TrailingSpaceStart(ConstData(s), isSpace, step);
        if (cut >= 0)
            s.SetDataLength(cut);
    }

    template <class IsSpace, class Step>
    static void TrimLeft(S& s, IsSpace isSpace, Step step)
    {
        s.CopyBeforeWrite();
        const int skip = LeadingSpaceLength(ConstData(s), isSpace, step);
        if (skip == 0)
            return;
        const int nNewLength = s.GetLength() - skip;
        // The ranges overlap, hence memmove, and the extra unit carries the terminator along. For
        // two blanks before "ab", skip is 2, nNewLength is 2 and three units move.
        memmove(s.m_pchData, s.m_pchData + skip, (static_cast<size_t>(nNewLength) + 1) * sizeof(Ch));
        s.GetData()->nDataLength = nNewLength;
    }

    // Only the first unit of each character is compared.
    template <class Step>
    static int Replace(S& s, Ch chOld, Ch chNew, Step step)
    {
        if (chOld == chNew)
            return 0;
        // One unit replaces one unit, so the length stays as it is and only the block has to be
        // made writable.
        s.CopyBeforeWrite();
        int nCount = 0;
        Ch* p = s.m_pchData;
        Ch* const end = s.m_pchData + s.GetLength();
        while (p < end) {
            if (*p == chOld) {
                *p = chNew;
                ++nCount;
            }
            p += step(p);
        }
        return nCount;
    }

    static int Replace(S& s, const Ch* pszOld, const Ch* pszNew)
    {
        const int nOldLen = S::SafeStrlen(pszOld);
        if (nOldLen == 0)
            return 0;
        // Counting first leaves the string untouched when there is no match, and gives the final
        // length before anything is moved.
        const int nCount = CountOccurrences<Ch>(s.m_pchData, s.GetLength(), pszOld, nOldLen);
        if (nCount == 0)
            return 0;

        // Either text may live in this string's own block, which may move.
        const S old(pszOld, nOldLen);
        const int nNewLen = S::SafeStrlen(pszNew);
        const S replacement(pszNew, nNewLen);

        s.CopyBeforeWrite();
        // Computed in long long so that many matches cannot overflow an int. With length 10 and
        // three matches of 2 units replaced by 5, the result is 10 + 3 * 3 = 19.
        const long long nGrown = s.GetLength() + static_cast<long long>(nNewLen - nOldLen) * nCount;
        if (nGrown > INT_MAX / 2)
            AfxThrowMemoryException();
        if (nGrown > s.GetAllocLength())
            s.GetBuffer(static_cast<int>(nGrown));
        // m_pchData is read again because GetBuffer may have moved the text; the patterns come
        // from the copies, not from the caller's pointers.
        const int nResult = ReplaceInPlace<Ch>(s.m_pchData, s.GetLength(), old.m_pchData, nOldLen,
                                               replacement.m_pchData, nNewLen);
        s.SetDataLength(nResult);
        return nCount;
    }

    // A character goes or stays whole, by its first unit.
    template <class Step>
    static int Remove(S& s, Ch ch, Step step)
    {
        s.CopyBeforeWrite();
        const Ch* src = s.m_pchData;
        const Ch* const end = s.m_pchData + s.GetLength();
        Ch* dest = s.m_pchData;
        while (src < end) {
            const int n = step(src);
            if (*src != ch) {
                // dest never runs ahead of src, but the two may overlap within a character's
                // width, so memcpy would not do.
                memmove(dest, src, static_cast<size_t>(n) * sizeof(Ch));
                dest += n;
            }
            src += n;
        }
        // The gap between the pointers is the number of units dropped: removing 'a' from "banana"
        // keeps 3 of 6 and returns 3. A removed character of two units counts as 2.
        const int nRemoved = static_cast<int>(src - dest);
        if (nRemoved > 0)
            s.SetDataLength(static_cast<int>(dest - s.m_pchData));
        return nRemoved;
    }

private:
    static const Ch* ConstData(const S& s) { return s.m_pchData; }

    // Counted from the start of the text even when the search began further on.
    static int IndexOf(const S& s, const Ch* hit) { return hit ? static_cast<int>(hit - s.m_pchData) : -1; }

    static std::basic_string<Ch> WithSpacesForNoBreak(const Ch* psz)
    {
        std::basic_string<Ch> copy(psz);
        // The cast to Ch matters for char: where it is signed, 0xA0 is stored as a negative value
        // and would not equal the plain int.
        std::replace(copy.begin(), copy.end(), static_cast<Ch>(0xA0), static_cast<Ch>(0x20));
        return copy;
    }
};

} // namespace textcore
