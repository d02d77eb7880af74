// CSourceView: how far the caret jumps, by character stops or by words.
#include "views/sourceview.h"

#include "uniscribe/usp10.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The units that end a word for word jumps (the whole-word search and the
// double click use the same set).
const WCHAR kWordSeparators[] = {0x20, 0x09, 0xA0, 0x60, 0xAC, 0xA6, 0x21, 0x22, 0xA3, 0x24, 0x25, 0x5E,
                                 0x26, 0x2A, 0x28, 0x29, 0x5F, 0x2D, 0x2B, 0x7B, 0x7D, 0x5B, 0x5D, 0x3A,
                                 0x3B, 0x40, 0x7E, 0x23, 0x3C, 0x2C, 0x3E, 0x2E, 0x3F, 0x2F, 0x7C, 0x5C};

bool IsSeparatorUnit(WCHAR ch)
{
    return std::find(std::begin(kWordSeparators), std::end(kWordSeparators), ch) != std::end(kWordSeparators);
}

// The break attributes of a text, one per character; empty when the text
// cannot be itemised.
std::vector<SCRIPT_LOGATTR> LogAttrs(const WCHAR* text, int n)
{
    std::vector<SCRIPT_LOGATTR> attrs;
    if (n <= 0)
        return attrs;
    std::vector<SCRIPT_ITEM> items((size_t)n + 1);
    int count = 0;
    if (FAILED(ScriptItemize(text, n, n + 1, NULL, NULL, items.data(), &count)) || count <= 0)
        return attrs;
    attrs.resize((size_t)n);
    for (int i = 0; i < count; i++) {
        const int from = items[(size_t)i].iCharPos;
        const int to = items[(size_t)i + 1].iCharPos;
        if (to > from && FAILED(ScriptBreak(text + from, to - from, &items[(size_t)i].a, attrs.data() + from)))
            return {};
    }
    return attrs;
}

} // namespace

int CSourceView::FindJumpWord(int bWord, POSITION pos, int nOffset, int bForward)
{
    if (nOffset < 0 || pos == NULL)
        return 1;
    const CUString& str = GetSegList().GetAt(pos).m_strText;
    const WCHAR* text = str;
    const int n = str.GetLength();
    const std::vector<SCRIPT_LOGATTR> attrs = LogAttrs(text, n);
    if (!bWord) {
        if (attrs.empty())
            return 1;
        int i = std::min(nOffset, n);
        if (bForward) {
            do
                i++;
            while (i < n && !attrs[(size_t)i].fCharStop);
        } else {
            do
                i--;
            while (i >= 1 && !attrs[(size_t)i].fCharStop);
        }
        return std::max(1, std::abs(i - nOffset));
    }
    // A character ends a word when it is one of the separators or the next
    // one starts a word.
    auto isSeparator = [&](int k) {
        if (!attrs.empty() && k + 1 < n && attrs[(size_t)k + 1].fWordStop)
            return true;
        return IsSeparatorUnit(text[k]);
    };
    const int step = bForward ? 1 : -1;
    int i = std::min(nOffset, n - 1) + step;
    const bool firstSeparator = i >= 0 && i < n && isSeparator(i);
    bool passedSeparator = false;
    bool passedWord = false;
    bool stopped = false;
    while (i >= 0 && i < n) {
        const bool separator = isSeparator(i);
        if (bForward ? (!separator && passedSeparator) : (separator && (!firstSeparator || passedWord))) {
            stopped = true;
            break;
        }
        (separator ? passedSeparator : passedWord) = true;
        i += step;
    }
    if (stopped && !bForward)
        i++;
    i = std::clamp(i, 0, n);
    return std::max(1, std::abs(i - nOffset));
}
