// Comparing two token texts: equal units pass, punctuation (g_szPunct) is
// skipped at a difference, and letters that differ in case only match.
// The resynchronisation runs this for every pair of two segments' remaining
// tokens, so a difference is settled without the locale where it can be.
#include "token_compare.h"

#include "charset.h"

#include "textcore/delimsets.h"
#include "win/crtlocale.h"

namespace {

const CharSet& Punctuation()
{
    static const CharSet set(g_szPunct);
    return set;
}

WCHAR AsciiLower(WCHAR c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c + 32) : c;
}

// Lower-casing is the run-time library's towlower in the thread's current
// locale. Two ASCII units whose ASCII lower cases differ differ in every
// locale (a locale may only map 'I' elsewhere), so they need no lookup.
bool EqualIgnoringCase(WCHAR a, WCHAR b)
{
    if (a < 0x80 && b < 0x80 && AsciiLower(a) != AsciiLower(b))
        return false;
    return towlower16(a) == towlower16(b);
}

// Skips punctuation from i on; true when something was skipped.
inline bool SkipPunctuation(const CharSet& punct, const WCHAR* text, int length, int& i)
{
    const int from = i;
    while (i < length && punct.Contains(text[i]))
        ++i;
    return i != from;
}

} // namespace

unsigned FoldedHead(const WCHAR* text, int length)
{
    const CharSet& punct = Punctuation();
    for (int i = 0; i < length; ++i) {
        const WCHAR c = text[i];
        if (!punct.Contains(c))
            return c < 0x80 ? AsciiLower(c) : HEAD_WIDE;
    }
    return 0;
}

UINT MatchTokenPrefix(const WCHAR* a, int la, const WCHAR* b, int lb)
{
    const CharSet& punct = Punctuation();
    UINT flags = 0;
    bool any = false;
    const bool oneEmpty = la == 0 || lb == 0;
    int i = 0;
    int j = 0;
    while (i < la && j < lb) {
        if (a[i] != b[j]) {
            if (SkipPunctuation(punct, a, la, i))
                flags |= TOK_PUNCT;
            if (SkipPunctuation(punct, b, lb, j))
                flags |= TOK_PUNCT;
            if (i >= la || j >= lb)
                return flags | TOK_PUNCT;
            if (a[i] != b[j]) {
                if (!EqualIgnoringCase(a[i], b[j]))
                    return TOK_MISMATCH;
                flags |= TOK_CASE;
            }
        }
        ++i;
        ++j;
        any = true;
    }
    if (SkipPunctuation(punct, a, la, i))
        flags |= TOK_PUNCT;
    if (SkipPunctuation(punct, b, lb, j))
        flags |= TOK_PUNCT;
    if (i >= la && j >= lb && flags != 0) {
        flags |= TOK_ENDED;
        // An empty text against punctuation alone: a match.
        if (oneEmpty)
            return flags;
    }
    return any ? flags : TOK_MISMATCH;
}

UINT MatchWholeTokens(const WCHAR* a, int la, const WCHAR* b, int lb)
{
    const CharSet& punct = Punctuation();
    UINT flags = 0;
    int i = 0;
    int j = 0;
    while (i < la || j < lb) {
        if (i < la && j < lb && a[i] == b[j]) {
            ++i;
            ++j;
            continue;
        }
        if (SkipPunctuation(punct, a, la, i))
            flags |= TOK_PUNCT;
        if (SkipPunctuation(punct, b, lb, j))
            flags |= TOK_PUNCT;
        if (i >= la && j >= lb)
            return flags | TOK_PUNCT;
        if (i >= la || j >= lb)
            return TOK_MISMATCH;
        if (a[i] != b[j]) {
            if (!EqualIgnoringCase(a[i], b[j]))
                return TOK_MISMATCH;
            flags |= TOK_CASE;
        }
        ++i;
        ++j;
    }
    return flags;
}
