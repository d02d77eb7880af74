// Kinsoku line breaking: characters that may not start a line (closing
// brackets, punctuation, small kana) and characters that may not end one
// (opening brackets, currency signs), per East Asian code page.
#include "termbase/ui/linebreak.h"

#include <cstring>
#include <string_view>

namespace {

// The rule set of one code page. The views refer to string literals, so a row owns nothing. Each
// set is searched one UTF-16 unit at a time, so the order inside a set has no effect.
struct BreakRules {
    int codePage;
    const char* label;
    std::u16string_view mayNotEnd;
    std::u16string_view mayNotStart;
    std::u16string_view extra; // empty: none
};

// ASCII closing punctuation that also keeps the character before it from
// starting a line, in the Chinese code pages.
constexpr std::u16string_view kChineseExtra = u"!;)?,].}:";

// The position of a row is what FindLineBreakRules returns, and GetLineBreakFlags uses it directly
// as an index here. A code page without a row is left to Uniscribe.
const BreakRules kRules[] = {
    {932, "Japanese",
     u"\u0024\uFF62\uFF3B\u300E\u0028\u2018\uFF5B\u3010\u005B\u201C\u3008\uFFE5\u005C\uFF08\u300A\uFF04\u007B\u3014"
     u"\u300C\uFFE1",
     u"\u0021\uFF70\u201D\u3049\u0025\uFF9E\uFF09\u3063\u0029\uFF9F\u3015\u3083\u002C\u3001\uFF3D\u3085\u002E\u3002"
     u"\uFF5D\u3087\u003F\uFF0C\u3009\u308E\u005D\uFF0E\u300B\u30A1\u007D\u30FB\u300D\u30A3\uFF61\uFF1A\u300F\u30A5"
     u"\uFF63\uFF1B\u3011\u30A7\uFF64\u0020\uFF1F\u00B0\u30A9\uFF65\uFF01\u2032\u30C3\uFF67\u309B\u2033\u30E3\uFF68"
     u"\u309C\u2103\u30E5\uFF69\u30FD\uFFE0\u30E7\uFF6A\u30FE\uFF05\u30EE\uFF6B\u309D\u2030\u30F5\uFF6C\u309E\u3041"
     u"\u30F6\uFF6D\u3005\u3043\uFF6E\u30FC\u3045\uFF6F\u2019\u3047",
     u""},
    // The stored set also holds a byte pair the code page leaves undefined;
    // it stands for no character.
    {950, "Traditional Chinese",
     u"\u0028\u3014\uFE3F\uFE5D\u005B\uFE39\u300C\u2018\u007B\u3010\uFE41\u201C\uFF08\uFE3B\u300E\u301D\uFE35\u300A"
     u"\uFE43\u2035\uFF5B\uFE3D\uFE37\u3008\uFE5B",
     u"\u0021\uFF1A\u2013\u300B\u0029\uFF1F\uFE31\uFE3E\u002C\uFF01\u2014\u3009\u002E\uFE30\uFE33\uFE40\u003A\u2026"
     u"\u2574\u300D\u003B\u2025\uFE34\uFE42\u003F\uFE50\uFE4F\u300F\u005D\uFE51\uFF09\uFE44\u007D\uFE52\uFE36\uFE5A"
     u"\uFF0C\u00B7\uFF5D\uFE5C\u3001\uFE54\uFE38\uFE5E\u3002\uFE55\u3015\u2019\uFF0E\uFE56\uFE3A\u201D\u2027\uFE57"
     u"\u3011\u301E\uFF1B\uFF5C\uFE3C\u2032",
     kChineseExtra},
    {936, "Simplified Chinese",
     u"\u0028\u300A\uFF10\uFF17\u005B\u300C\uFF11\uFF18\u007B\u300E\uFF12\uFF19\u2018\u3016\uFF13\uFF3B\u201C\u3010"
     u"\uFF14\uFF5B\u3014\uFF08\uFF15\u3008\uFF0E\uFF16",
     u"\u0021\u00B7\u201D\uFF07\u0029\u02C9\u3015\uFF09\u002C\u02C7\u3009\uFF0C\u002E\u00A8\u300B\uFF0E\u003A\u3003"
     u"\u300D\uFF1A\u003B\u3005\u300F\uFF1B\u003F\u2014\u3017\uFF1F\u005D\uFF5E\u3011\uFF3D\u007D\u2016\u2236\uFF40"
     u"\u3001\u2026\uFF01\uFF5C\u3002\u2019\uFF02\uFF5D",
     kChineseExtra},
    {949, "Korean Extended Wansung",
     u"\u0028\u201C\u300E\uFFE6\u005B\u3014\u3010\uFF5B\u005C\u3008\uFF04\u007B\u300A\uFF08\u2018\u300C\uFF3B",
     u"\u0021\u007D\u3011\uFF0C\u0025\u3001\u00B0\uFF0E\u0029\u2019\u2032\uFF1A\u002C\u201D\u2033\uFF1B\u002E\u3015"
     u"\u2103\uFF1F\u003A\u3009\uFFE0\uFFE6\u003B\u300B\uFF01\uFF3D\u003F\u300D\uFF05\uFF5D\u005D\u300F\uFF09",
     u""},
};

// Space and tab only; the ideographic space U+3000 does not count as a blank.
bool IsBlank(WCHAR ch) { return ch == u' ' || ch == u'\t'; }
bool In(std::u16string_view set, WCHAR ch) { return set.find(ch) != std::u16string_view::npos; }

} // namespace

int FindLineBreakRules(int codePage)
{
    for (int i = 0; i < static_cast<int>(std::size(kRules)); i++)
        if (kRules[i].codePage == codePage)
            return i;
    return -1;
}

// Fills one flag byte per character, so flags must hold count bytes. Each character begins with
// the word stop set and the rules only clear it, so a stop cleared for a neighbour is not set
// again later. In Japanese, "(a)" keeps only the stop at index 0: the opening bracket clears index
// 1 and the closing one clears index 2.
int GetLineBreakFlags(int codePage, const WCHAR* chars, int count, const SCRIPT_ANALYSIS* analysis, BYTE* flags)
{
    const int row = FindLineBreakRules(codePage);
    if (row < 0) {
        // ScriptBreak writes one SCRIPT_LOGATTR per character, so the byte array can take its
        // output only while that structure is one byte. Its result code is passed on as it is.
        static_assert(sizeof(SCRIPT_LOGATTR) == 1);
        return ScriptBreak(chars, count, analysis, reinterpret_cast<SCRIPT_LOGATTR*>(flags));
    }
    const BreakRules& rules = kRules[row];
    std::memset(flags, kBreakWordStop, static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
        const int p = i > 0 ? i - 1 : 0;
        if (IsBlank(chars[i]))
            flags[i] |= kBreakWhiteSpace;
        // The soft flag goes on the character after the blank: in "a b", index 1 is marked as
        // white space and index 2 as soft.
        if (i > 0 && IsBlank(chars[p]))
            flags[i] |= kBreakSoft;
        if (In(rules.mayNotStart, chars[i]))
            flags[i] &= ~kBreakWordStop;
        // In code page 950, "ab)" loses the stops at index 2 and index 1, which leaves only the
        // one before the "a".
        if (!rules.extra.empty() && In(rules.extra, chars[i])) {
            flags[i] &= ~kBreakWordStop;
            if (In(rules.mayNotStart, chars[i]))
                flags[p] &= ~kBreakWordStop;
            if (In(rules.mayNotEnd, chars[p]))
                flags[i] &= ~kBreakWordStop;
        }
        // The stop to clear belongs to the following character. In last position there is no such
        // entry, so the character's own stop is cleared and the write stays within count.
        if (In(rules.mayNotEnd, chars[i]))
            flags[i + 1 < count ? i + 1 : i] &= ~kBreakWordStop;
    }
    return 0;
}
