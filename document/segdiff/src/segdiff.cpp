// The word difference of two segment texts. Words that the other text lacks
// are changed at once; the rest are compared by splitting at the longest run
// of equal words, recursively. The longest run is found in time proportional
// to the product of the two ranges, and once a comparison has used up its
// budget the remaining ranges are split at the first shared word instead, so
// that a long segment never holds up the editor.
#include "document/segdiff.h"

#include "textcore/delimsets.h"
#include "textcore/languages.h"
#include "textcore/segment.h"
#include "textcore/undoseglist.h"
#include "textcore/wordcount.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

namespace {

// Word pairs the longest-run search may visit in one comparison (a few
// milliseconds at most).
constexpr long long SEARCH_BUDGET = 2000000;

bool IsIn(const WCHAR* set, WCHAR c)
{
    for (; *set != 0; ++set)
        if (*set == c)
            return true;
    return false;
}

// What a character is to the word splitting.
enum CharClass : BYTE { CC_WORD, CC_SEPARATOR, CC_PUNCTUATION };

CharClass Classify(WCHAR c)
{
    // The sets are small but every character of both texts is looked up.
    static const auto ascii = [] {
        std::array<BYTE, 128> table{};
        for (int k = 0; k < 128; ++k)
            table[k] = IsIn(g_szSeps, static_cast<WCHAR>(k)) ? CC_SEPARATOR
                : IsIn(g_szPunct, static_cast<WCHAR>(k)) ? CC_PUNCTUATION : CC_WORD;
        return table;
    }();
    if (c < 128)
        return static_cast<CharClass>(ascii[c]);
    return IsIn(g_szSeps, c) ? CC_SEPARATOR : IsIn(g_szPunct, c) ? CC_PUNCTUATION : CC_WORD;
}

std::u16string_view Key(const CUString& s)
{
    return std::u16string_view(static_cast<const WCHAR*>(s), s.GetLength());
}

CSegment DiffItem(DWORD flags, LONG tagId, const CUString& text = CUString())
{
    CSegment seg;
    seg.m_nPara = 1;
    seg.m_nSegNum = 1;
    seg.m_dwFlags = flags;
    seg.m_nTagId = tagId;
    seg.m_strText = text;
    return seg;
}

} // namespace

CSegDiff::CSegDiff(const WCHAR* first, const WCHAR* second, CString language, long codePage)
    : m_nCodePage(codePage), m_lcid(GetLCID(language)), m_bDBCP(IsDBCP(codePage)), m_strLanguage(language),
      m_nBudget(SEARCH_BUDGET)
{
    AddWords(m_side[0].words, m_side[0].separators, first != nullptr ? first : u"");
    AddWords(m_side[1].words, m_side[1].separators, second != nullptr ? second : u"");

    // Keys point into the words, which stay as they are from here on.
    std::unordered_map<std::u16string_view, int> ids;
    for (Side& side : m_side) {
        side.changed.assign(side.words.size() + 1, 0);
        for (const CUString& w : side.words)
            side.wordIds.push_back(ids.emplace(Key(w), static_cast<int>(ids.size())).first->second);
    }
    discard_confusing_words();
    compare_sequences(0, static_cast<int>(m_side[0].keptIds.size()), 0, static_cast<int>(m_side[1].keptIds.size()));
}

CSegDiff::~CSegDiff() = default;

void CSegDiff::AddWords(std::vector<CUString>& words, std::vector<CUString>& separators, const WCHAR* text)
{
    WORD* types = nullptr;
    if (m_bDBCP)
        GetCharacterTypeInfo(text, &types, m_strLanguage, m_nCodePage);

    // Words and runs are cut out of the text by position: building them a
    // character at a time costs more than the whole comparison.
    const WCHAR* runStart = text;
    const WCHAR* wordStart = nullptr;
    const WCHAR* p = text;
    bool wordChar = false, punctuation = false;
    auto store = [&](const WCHAR* wordEnd) {
        separators.emplace_back(runStart, static_cast<int>(wordStart - runStart));
        words.emplace_back(wordStart, static_cast<int>(wordEnd - wordStart));
        runStart = wordEnd;
        wordStart = nullptr;
        wordChar = punctuation = false;
    };
    for (; *p != 0; ++p) {
        const CharClass cc = Classify(*p);
        if (cc == CC_SEPARATOR) {
            if (wordStart != nullptr)
                store(p);
        } else if (types != nullptr && IsSingleCharacterWord(p, text, types)) {
            if (wordStart != nullptr)
                store(p);
            wordStart = p;
            store(p + 1);
        } else if (cc == CC_PUNCTUATION) {
            if (wordChar)
                punctuation = true;
            if (wordStart == nullptr)
                wordStart = p;
        } else {
            if (wordChar && punctuation)
                store(p);
            if (wordStart == nullptr)
                wordStart = p;
            wordChar = true;
        }
    }
    if (wordStart != nullptr)
        store(p);
    separators.emplace_back(runStart, static_cast<int>(p - runStart));
    delete[] types;
}

void CSegDiff::discard_confusing_words()
{
    for (int s = 0; s < 2; ++s) {
        Side& side = m_side[s];
        const Side& other = m_side[1 - s];
        std::vector<bool> present;
        for (int id : other.wordIds) {
            if (id >= static_cast<int>(present.size()))
                present.resize(id + 1, false);
            present[id] = true;
        }
        for (size_t k = 0; k < side.wordIds.size(); ++k) {
            const int id = side.wordIds[k];
            if (id < static_cast<int>(present.size()) && present[id]) {
                side.keptIds.push_back(id);
                side.keptIndex.push_back(static_cast<int>(k));
            } else {
                side.changed[k] = 1;
            }
        }
    }
}

void CSegDiff::MarkChanged(int side, int start, int end)
{
    for (int k = start; k < end; ++k)
        m_side[side].changed[m_side[side].keptIndex[k]] = 1;
}

void CSegDiff::compare_sequences(int a, int b, int c, int d)
{
    const std::vector<int>& x = m_side[0].keptIds;
    const std::vector<int>& y = m_side[1].keptIds;
    while (a < b && c < d && x[a] == y[c]) {
        ++a;
        ++c;
    }
    while (a < b && c < d && x[b - 1] == y[d - 1]) {
        --b;
        --d;
    }
    if (a == b) {
        MarkChanged(1, c, d);
        return;
    }
    if (c == d) {
        MarkChanged(0, a, b);
        return;
    }
    const int n = std::min(b - a, d - c);
    int i = 0, j = 0, length = 0;
    const bool found = n >= 2
        && (FindBlock(a, b, c, d, n - 1, i, j, length) || (m_nBudget < 0 && FindAnchor(a, b, c, d, n - 1, i, j, length)));
    if (!found) {
        MarkChanged(0, a, b);
        MarkChanged(1, c, d);
        return;
    }
    compare_sequences(a, i, c, j);
    compare_sequences(i + length, b, j + length, d);
}

bool CSegDiff::FindBlock(int a, int b, int c, int d, int limit, int& bestI, int& bestJ, int& bestLength)
{
    const long long area = static_cast<long long>(b - a) * (d - c);
    if (area > m_nBudget) {
        m_nBudget = -1;
        return false;
    }
    m_nBudget -= area;

    // run[j] is the number of equal words from (i, j) on, within the ranges;
    // walking backwards, the last best place seen is the first in order.
    const std::vector<int>& x = m_side[0].keptIds;
    const std::vector<int>& y = m_side[1].keptIds;
    std::vector<int> next(d - c + 1, 0), run(d - c + 1, 0);
    bestLength = 0;
    for (int i = b - 1; i >= a; --i) {
        for (int j = d - 1; j >= c; --j) {
            const int r = x[i] == y[j] ? next[j - c + 1] + 1 : 0;
            run[j - c] = r;
            const int capped = std::min(r, limit);
            if (capped > 0 && capped >= bestLength) {
                bestLength = capped;
                bestI = i;
                bestJ = j;
            }
        }
        run[d - c] = 0;
        next.swap(run);
    }
    return bestLength > 0;
}

bool CSegDiff::FindAnchor(int a, int b, int c, int d, int limit, int& i, int& j, int& length)
{
    const std::vector<int>& x = m_side[0].keptIds;
    const std::vector<int>& y = m_side[1].keptIds;
    std::unordered_map<int, int> firstInSecond;
    for (int k = d - 1; k >= c; --k)
        firstInSecond[y[k]] = k;
    for (i = a; i < b; ++i) {
        auto it = firstInSecond.find(x[i]);
        if (it == firstInSecond.end())
            continue;
        j = it->second;
        length = 1;
        while (length < limit && i + length < b && j + length < d && x[i + length] == y[j + length])
            ++length;
        return true;
    }
    return false;
}

void CSegDiff::RenderSide(int s, CUndoSegList& list)
{
    const Side& side = m_side[s];
    const std::vector<BYTE>& otherChanged = m_side[1 - s].changed;
    const size_t otherCount = m_side[1 - s].words.size();
    const LONG onlyHere = s == 0 ? SEGDIFF_FIRST_ONLY : SEGDIFF_SECOND_ONLY;

    list.RemoveAll();
    auto add = [&](CSegment seg) { list.AddTail(seg); };
    auto skipChanged = [&](size_t& cursor) {
        while (cursor < otherCount && otherChanged[cursor])
            ++cursor;
    };
    LONG state = 0;
    size_t cursor = 0;
    for (size_t k = 0; k < side.words.size(); ++k) {
        if (!side.changed[k]) {
            skipChanged(cursor);
            if (state != 0)
                add(DiffItem(SEG_NUMBERED | SEG_CLOSING, state));
            if (!side.separators[k].IsEmpty())
                add(DiffItem(SEG_TEXT, 0, side.separators[k]));
            state = 0;
            ++cursor;
        } else {
            if (!side.separators[k].IsEmpty())
                add(DiffItem(SEG_TEXT, 0, side.separators[k]));
            if (state == 0) {
                state = cursor < otherCount && otherChanged[cursor] ? SEGDIFF_CHANGED : onlyHere;
                add(DiffItem(SEG_NUMBERED, state));
            }
            skipChanged(cursor);
        }
        add(DiffItem(SEG_TEXT, 0, side.words[k]));
    }
    if (state != 0)
        add(DiffItem(SEG_NUMBERED | SEG_CLOSING, state));
}

void CSegDiff::display_script(CUndoSegList& first, CUndoSegList& second)
{
    RenderSide(0, first);
    RenderSide(1, second);
}
