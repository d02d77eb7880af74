// Zero-terminated text helpers for both unit widths (char and WCHAR): the
// C library's str* functions, which have no char16_t form.
#pragma once

#include <cstddef>
#include <type_traits>

namespace textcore {

template <class Ch>
inline int UnitLen(const Ch* s)
{
    const Ch* p = s;
    while (*p)
        ++p;
    return static_cast<int>(p - s);
}

// Units before the first zero unit, but never more than limit.
template <class Ch>
inline int UnitLenWithin(const Ch* s, int limit)
{
    int n = 0;
    while (n < limit && s[n])
        ++n;
    return n;
}

// strchr: searching for 0 finds the terminator.
template <class Ch>
inline const Ch* UnitChr(const Ch* s, Ch ch)
{
    for (;; ++s) {
        if (*s == ch)
            return s;
        if (!*s)
            return nullptr;
    }
}

template <class Ch>
inline const Ch* UnitRChr(const Ch* s, Ch ch)
{
    const Ch* last = nullptr;
    for (;; ++s) {
        if (*s == ch)
            last = s;
        if (!*s)
            return last;
    }
}

template <class Ch>
inline const Ch* UnitStr(const Ch* s, const Ch* pattern)
{
    if (!*pattern)
        return s;
    for (; *s; ++s) {
        const Ch* a = s;
        const Ch* b = pattern;
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        if (!*b)
            return s;
        if (!*a)
            return nullptr;
    }
    return nullptr;
}

template <class Ch>
inline bool UnitInSet(Ch ch, const Ch* set)
{
    for (; *set; ++set) {
        if (*set == ch)
            return true;
    }
    return false;
}

// strspn / strcspn.
template <class Ch>
inline int UnitSpan(const Ch* s, const Ch* set, bool inSet)
{
    int n = 0;
    while (s[n] && UnitInSet(s[n], set) == inSet)
        ++n;
    return n;
}

template <class Ch>
inline int UnitCmp(const Ch* a, const Ch* b)
{
    using U = std::make_unsigned_t<Ch>;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<int>(static_cast<U>(*a)) - static_cast<int>(static_cast<U>(*b));
}

} // namespace textcore
