// Whole strings in one font: itemised, shaped, placed and ordered at once.
#include "uniscribe/usp10.h"

#include <memory>
#include <vector>

namespace {

// Does all the work on a string once and answers later questions from the stored result.
// ScriptStringAnalyse splits the text into items, has ShapeItem shape and place each one, and then
// derives the visual order, the character widths and the total width. The result is a heap object
// handed out as an opaque handle, which stays valid until ScriptStringFree. Position queries and
// drawing walk the items from left to right, adding up item widths to find where each begins.
struct StringItem {
    SCRIPT_ANALYSIS sa{};
    // Index into the whole string; the cluster values below count glyphs from the start of this
    // item instead.
    int first = 0;
    int chars = 0;
    std::vector<WORD> glyphs;
    // One entry a character, whereas glyphs, attrs, advances and offsets have one a glyph.
    std::vector<WORD> clusters;
    std::vector<SCRIPT_VISATTR> attrs;
    std::vector<int> advances;
    std::vector<GOFFSET> offsets;
    int width = 0;
};

struct StringAnalysis {
    // ScriptStringOut draws on this device context, so it has to stay valid for as long as the
    // analysis is drawn.
    HDC hdc = nullptr;
    // Shared by all items, as they use one font: the first ScriptShape fills it and the destructor
    // frees it, also when the analysis fails halfway.
    SCRIPT_CACHE cache = nullptr;
    std::vector<StringItem> items; // logical order
    std::vector<int> visual;       // item indexes left to right
    std::vector<int> widths;       // per character, logical order
    // ScriptString_pcOutChars and ScriptString_pSize hand out the addresses of this and of size,
    // so those pointers end with the analysis.
    int outChars = 0;
    SIZE size{};
    ~StringAnalysis() { ScriptFreeCache(&cache); }
};

StringAnalysis* Of(SCRIPT_STRING_ANALYSIS ssa)
{
    return static_cast<StringAnalysis*>(ssa);
}

bool ShapeItem(StringAnalysis& sa, const WCHAR* text, StringItem& item)
{
    // A first guess with some room for characters that make several glyphs: 10 characters give 31.
    int capacity = item.chars * 3 / 2 + 16;
    for (;;) {
        item.glyphs.resize((size_t)capacity);
        item.clusters.resize((size_t)item.chars);
        item.attrs.resize((size_t)capacity);
        int count = 0;
        HRESULT hr = ScriptShape(sa.hdc, &sa.cache, text + item.first, item.chars, capacity, &item.sa,
                                 item.glyphs.data(), item.clusters.data(), item.attrs.data(), &count);
        if (hr == E_OUTOFMEMORY) {
            // Too small a buffer shows up as E_OUTOFMEMORY, so shaping is repeated with twice the
            // room until the glyphs fit.
            capacity *= 2;
            continue;
        }
        if (FAILED(hr))
            return false;
        // Cut to the real count, as the other functions take glyphs.size() for the number of
        // glyphs.
        item.glyphs.resize((size_t)count);
        item.attrs.resize((size_t)count);
        item.advances.resize((size_t)count);
        item.offsets.resize((size_t)count);
        ABC abc{};
        // Has to follow the shaping of this very item: the cache keeps the positions of one run,
        // and the next ScriptShape overwrites them.
        if (FAILED(ScriptPlace(sa.hdc, &sa.cache, item.glyphs.data(), count, item.attrs.data(), &item.sa,
                               item.advances.data(), item.offsets.data(), &abc)))
            return false;
        item.width = abc.abcA + (int)abc.abcB + abc.abcC;
        return true;
    }
}

} // namespace

HRESULT ScriptStringAnalyse(HDC hdc, const void* pString, int cString, int /*cGlyphs*/, int /*iCharset*/,
                            DWORD dwFlags, int iReqWidth, SCRIPT_CONTROL* psControl, SCRIPT_STATE* psState,
                            const int* /*piDx*/, const void* /*pTabdef*/, const BYTE* /*pbInClass*/,
                            SCRIPT_STRING_ANALYSIS* pssa)
{
    if (pssa == nullptr || pString == nullptr || cString <= 0 || hdc == nullptr)
        return E_INVALIDARG;
    *pssa = nullptr;
    const WCHAR* text = static_cast<const WCHAR*>(pString);
    auto sa = std::make_unique<StringAnalysis>();
    sa->hdc = hdc;
    // Work on a copy, so that SSA_RTL doesn't change the caller's state.
    SCRIPT_STATE state = psState != nullptr ? *psState : SCRIPT_STATE{};
    if (dwFlags & SSA_RTL)
        state.uBidiLevel = 1;
    // At worst each character is an item of its own, and the closing entry takes one more, so the
    // itemiser can't run out of room.
    std::vector<SCRIPT_ITEM> items((size_t)cString + 1);
    int count = 0;
    HRESULT hr = ScriptItemize(text, cString, (int)items.size(), psControl, &state, items.data(), &count);
    if (FAILED(hr))
        return hr;
    std::vector<BYTE> levels;
    for (int i = 0; i < count; i++) {
        StringItem item;
        item.sa = items[(size_t)i].a;
        item.first = items[(size_t)i].iCharPos;
        // For the last item this reads the closing entry, whose iCharPos is cString.
        item.chars = items[(size_t)i + 1].iCharPos - item.first;
        if (!ShapeItem(*sa, text, item))
            return E_FAIL;
        levels.push_back((BYTE)item.sa.s.uBidiLevel);
        sa->items.push_back(std::move(item));
    }
    sa->visual.resize((size_t)count);
    // Asks for the visual-to-logical map, so visual[0] is the index of the leftmost item.
    ScriptLayout(count, levels.data(), sa->visual.data(), nullptr);
    sa->widths.assign((size_t)cString, 0);
    int width = 0;
    for (StringItem& item : sa->items) {
        // Each item fills its own stretch of the string's widths, starting at its first character.
        ScriptGetLogicalWidths(&item.sa, item.chars, (int)item.glyphs.size(), item.advances.data(),
                               item.clusters.data(), item.attrs.data(), sa->widths.data() + item.first);
        width += item.width;
    }
    // With clipping, only the characters that fit the required width count.
    sa->outChars = cString;
    // Widths 6, 5, 7 with a required width of 12 add up to 6, 11, then 18, so outChars is 2. The
    // count follows logical order, not the order on screen.
    if ((dwFlags & SSA_CLIP) && iReqWidth > 0) {
        int sum = 0;
        for (int c = 0; c < cString; c++) {
            if (sum + sa->widths[(size_t)c] > iReqWidth) {
                sa->outChars = c;
                break;
            }
            sum += sa->widths[(size_t)c];
        }
    }
    sa->size = SIZE{width, 0};
    *pssa = sa.release();
    return S_OK;
}

// The handle is cleared too, so a second call on the same variable deletes null, which does
// nothing.
HRESULT ScriptStringFree(SCRIPT_STRING_ANALYSIS* pssa)
{
    if (pssa == nullptr)
        return E_INVALIDARG;
    delete Of(*pssa);
    *pssa = nullptr;
    return S_OK;
}

// piDx needs room for every character of the analysed string, as the count isn't passed in.
HRESULT ScriptStringGetLogicalWidths(SCRIPT_STRING_ANALYSIS ssa, int* piDx)
{
    if (ssa == nullptr || piDx == nullptr)
        return E_INVALIDARG;
    const StringAnalysis* sa = Of(ssa);
    for (size_t c = 0; c < sa->widths.size(); c++)
        piDx[c] = sa->widths[c];
    return S_OK;
}

// Finds the item that holds icp by its logical range, while x adds up the items to its left on
// screen. A position before the text gives 0, one past it the full width.
HRESULT ScriptStringCPtoX(SCRIPT_STRING_ANALYSIS ssa, int icp, BOOL fTrailing, int* pX)
{
    if (ssa == nullptr || pX == nullptr)
        return E_INVALIDARG;
    const StringAnalysis* sa = Of(ssa);
    int x = 0;
    for (int index : sa->visual) {
        const StringItem& item = sa->items[(size_t)index];
        if (icp >= item.first && icp < item.first + item.chars) {
            int inner = 0;
            ScriptCPtoX(icp - item.first, fTrailing, item.chars, (int)item.glyphs.size(), item.clusters.data(),
                        item.attrs.data(), item.advances.data(), &item.sa, &inner);
            *pX = x + inner;
            return S_OK;
        }
        x += item.width;
    }
    *pX = icp < 0 ? 0 : x;
    return S_OK;
}

HRESULT ScriptStringXtoCP(SCRIPT_STRING_ANALYSIS ssa, int iX, int* piCh, int* piTrailing)
{
    if (ssa == nullptr || piCh == nullptr || piTrailing == nullptr)
        return E_INVALIDARG;
    const StringAnalysis* sa = Of(ssa);
    int x = 0;
    for (int index : sa->visual) {
        const StringItem& item = sa->items[(size_t)index];
        // The rightmost item also takes any x beyond its end, and the leftmost any negative x, so
        // ScriptXtoCP decides what lies outside.
        if (iX < x + item.width || index == sa->visual.back()) {
            int cp = 0;
            int trailing = 0;
            ScriptXtoCP(iX - x, item.chars, (int)item.glyphs.size(), item.clusters.data(), item.attrs.data(),
                        item.advances.data(), &item.sa, &cp, &trailing);
            *piCh = item.first + cp;
            *piTrailing = trailing;
            return S_OK;
        }
        x += item.width;
    }
    *piCh = -1;
    *piTrailing = 1;
    return S_OK;
}

HRESULT ScriptStringOut(SCRIPT_STRING_ANALYSIS ssa, int iX, int iY, UINT uOptions, const RECT* prc,
                        int /*iMinSel*/, int /*iMaxSel*/, BOOL /*fDisable*/)
{
    if (ssa == nullptr)
        return E_INVALIDARG;
    StringAnalysis* sa = Of(ssa);
    int x = iX;
    for (int index : sa->visual) {
        StringItem& item = sa->items[(size_t)index];
        // An item with no glyphs would be turned down by ScriptTextOut.
        if (!item.glyphs.empty())
            ScriptTextOut(sa->hdc, &sa->cache, x, iY, uOptions, prc, &item.sa, nullptr, 0, item.glyphs.data(),
                          (int)item.glyphs.size(), item.advances.data(), nullptr, item.offsets.data());
        x += item.width;
    }
    return S_OK;
}

// Points into the analysis, so the caller must neither free it nor use it after ScriptStringFree.
const int* ScriptString_pcOutChars(SCRIPT_STRING_ANALYSIS ssa)
{
    return ssa != nullptr ? &Of(ssa)->outChars : nullptr;
}

const SIZE* ScriptString_pSize(SCRIPT_STRING_ANALYSIS ssa)
{
    return ssa != nullptr ? &Of(ssa)->size : nullptr;
}
