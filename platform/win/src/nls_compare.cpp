// CompareString in the locale's collation.
#include "nls_collate.h"
#include "nls_locale.h"
#include "nls_text.h"
#include "win/errors.h"
#include "win/nls.h"

#include <cstring>
#include <string>

using namespace winnls;

namespace {

// A flag outside this set makes both CompareString forms fail with ERROR_INVALID_FLAGS.
// SORT_STRINGSORT and NORM_LINGUISTIC_CASING pass the check but have no effect on the order that
// Compare produces.
constexpr DWORD kKnownFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS |
                              LINGUISTIC_IGNORECASE | LINGUISTIC_IGNOREDIACRITIC |
                              SORT_STRINGSORT | NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH |
                              NORM_LINGUISTIC_CASING;

// The three CSTR_ results are nonzero, so 0 tells the caller that no comparison took place.
int Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

// Kana type and width are finer than case in the collation: fold them away
// beforehand when the caller ignores them.
void FoldKanaAndWidth(std::u16string& text, DWORD flags)
{
    for (char16_t& c : text) {
        // The katakana from U+30A1 to U+30F6 lie 0x60 above their hiragana: U+30AB minus 0x60 is
        // U+304B.
        if ((flags & NORM_IGNOREKANATYPE) && c >= 0x30A1 && c <= 0x30F6)
            c = static_cast<char16_t>(c - 0x60); // katakana to hiragana
        // Fullwidth forms lie 0xFEE0 above ASCII, so U+FF21 becomes U+0041. The ideographic space
        // is outside that range and needs its own case.
        if (flags & NORM_IGNOREWIDTH) {
            if (c >= 0xFF01 && c <= 0xFF5E)
                c = static_cast<char16_t>(c - 0xFEE0); // fullwidth ASCII
            else if (c == 0x3000)
                c = u' ';
        }
    }
}

int Compare(const LocaleFacts& facts, DWORD flags, std::u16string_view a, std::u16string_view b)
{
    CollateOptions options;
    options.ignoreCase = (flags & (NORM_IGNORECASE | LINGUISTIC_IGNORECASE)) != 0;
    options.ignoreDiacritics = (flags & (NORM_IGNORENONSPACE | LINGUISTIC_IGNOREDIACRITIC)) != 0;
    options.ignoreSymbols = (flags & NORM_IGNORESYMBOLS) != 0;
    int order;
    if (flags & (NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH)) {
        // Folding rewrites the text, and the views belong to the caller, so it works on copies.
        // They are made only when a kana or width flag asks for it.
        std::u16string foldedA(a), foldedB(b);
        FoldKanaAndWidth(foldedA, flags);
        FoldKanaAndWidth(foldedB, flags);
        order = Collate(facts.icuName, foldedA, foldedB, options);
    } else {
        order = Collate(facts.icuName, a, b, options);
    }
    // Only the sign of the order counts. The CSTR_ values are 1, 2 and 3, so a caller gets the
    // usual negative, zero or positive result by subtracting 2.
    return order < 0 ? CSTR_LESS_THAN : order > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

} // namespace

int CompareStringW(LCID Locale, DWORD dwCmpFlags, LPCWSTR lpString1, int cchCount1,
                   LPCWSTR lpString2, int cchCount2)
{
    // A count of -1 means zero-terminated. A count of 0 is allowed and compares as an empty
    // string, but the pointer must still not be null.
    if (!lpString1 || !lpString2 || cchCount1 < -1 || cchCount2 < -1)
        return Fail(ERROR_INVALID_PARAMETER);
    if (dwCmpFlags & ~kKnownFlags)
        return Fail(ERROR_INVALID_FLAGS);
    const LocaleFacts* facts = FactsOf(Locale);
    if (!facts)
        return Fail(ERROR_INVALID_PARAMETER);
    // The terminator is not part of the compared text. An explicit count is taken as it stands, so
    // zeros inside it are compared too.
    const size_t length1 = cchCount1 == -1 ? std::char_traits<char16_t>::length(lpString1) : static_cast<size_t>(cchCount1);
    const size_t length2 = cchCount2 == -1 ? std::char_traits<char16_t>::length(lpString2) : static_cast<size_t>(cchCount2);
    return Compare(*facts, dwCmpFlags, std::u16string_view(lpString1, length1),
                   std::u16string_view(lpString2, length2));
}

int CompareStringA(LCID Locale, DWORD dwCmpFlags, LPCSTR lpString1, int cchCount1,
                   LPCSTR lpString2, int cchCount2)
{
    if (!lpString1 || !lpString2 || cchCount1 < -1 || cchCount2 < -1)
        return Fail(ERROR_INVALID_PARAMETER);
    if (dwCmpFlags & ~kKnownFlags)
        return Fail(ERROR_INVALID_FLAGS);
    const LocaleFacts* facts = FactsOf(Locale);
    if (!facts)
        return Fail(ERROR_INVALID_PARAMETER);
    const UINT codePage = TextCodePageOf(Locale);
    const size_t length1 = cchCount1 == -1 ? std::strlen(lpString1) : static_cast<size_t>(cchCount1);
    const size_t length2 = cchCount2 == -1 ? std::strlen(lpString2) : static_cast<size_t>(cchCount2);
    // Both texts must stay alive until Compare returns, hence two buffers. Being per thread, they
    // need no lock and can reuse their storage from call to call.
    thread_local std::u16string wide1, wide2;
    if (!ToWide(codePage, std::string_view(lpString1, length1), wide1) ||
        !ToWide(codePage, std::string_view(lpString2, length2), wide2))
        return Fail(ERROR_NO_UNICODE_TRANSLATION);
    return Compare(*facts, dwCmpFlags, wide1, wide2);
}
