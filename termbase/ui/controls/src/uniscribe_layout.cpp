// Laying out a tagged text: runs itemised by script, shaped with the font of
// their markup, wrapped into lines at the wrap width and ordered visually.
#include "termbase/ui/uniscribetext.h"

#include "stylevariants.h"
#include "termbase/ui/linebreak.h"
#include "termbase/tbstylefont.h"

#include "afxui/afxgdi.h"

#include <algorithm>

namespace {

constexpr int kFirstItemCapacity = 255;
constexpr int kFirstGlyphCapacity = 12000;
constexpr int kMaxCapacity = 0x3FFFFFFE;

BOOL IsRightToLeftCodePage(int codePage) { return codePage == 1255 || codePage == 1256; }

// Fresh buffers rather than refilled ones: an item cut at the end of its
// line gives back the room its longer first shaping took.
void ResizeBuffers(CScriptItem& item, int capacity)
{
    item.m_Glyphs = std::vector<WORD>(capacity);
    item.m_Clusters = std::vector<WORD>(std::max(capacity, item.m_Count));
    item.m_VisAttrs = std::vector<SCRIPT_VISATTR>(capacity);
    item.m_Advances = std::vector<int>(capacity);
    item.m_Offsets = std::vector<GOFFSET>(capacity);
}

// A run much longer than a line is itemised and shaped a stretch at a time,
// not its whole rest for every line: that made laying out a term of
// millions of characters take hours. A stretch holds twice what the
// narrowest glyphs (about a quarter of the line height) could put on a
// line, so that the line almost always ends inside it as it would over the
// whole run; it ends where a line may break, else between two clusters,
// so that no character is cut and shaped in two halves.
constexpr int kStretchMinimum = 64;

int StretchLength(const WCHAR* chars, int length, int width, int lineHeight)
{
    const int narrowest = std::max(1, lineHeight / 4);
    const int wanted = static_cast<int>(std::max<long long>(kStretchMinimum, 2LL * std::max(width, 1) / narrowest));
    if (length <= 2 * wanted)
        return length;
    // The attributes of the second half of the stretch and of the character
    // after it; the first of them lacks its context and is not used.
    const int from = wanted / 2;
    const int count = wanted + 1 - from;
    std::vector<SCRIPT_LOGATTR> attrs(count);
    SCRIPT_ANALYSIS analysis{};
    if (SUCCEEDED(ScriptBreak(chars + from, count, &analysis, attrs.data()))) {
        for (int k = count - 1; k > 0; k--)
            if (attrs[k].fSoftBreak)
                return from + k;
        for (int k = count - 1; k > 0; k--)
            if (attrs[k].fCharStop)
                return from + k;
    }
    return wanted;
}

} // namespace

CUniscribeText::CUniscribeText() = default;
CUniscribeText::~CUniscribeText() = default;

void CUniscribeText::SetCodePage(int codePage, int charSet)
{
    m_CodePage = codePage;
    m_CharSet = charSet;
    if (m_pStyle != nullptr)
        m_pStyle->SetCharSet(static_cast<BYTE>(charSet & 0xFF));
    m_Alignment = IsRightToLeftCodePage(codePage) ? kAlignRight : kAlignLeft;
}

void CUniscribeText::SetStyle(CStyleFont* pStyle)
{
    if (pStyle == nullptr)
        return;
    m_Variants.reset();
    m_OwnedStyle.reset();
    m_pStyle = pStyle;
    m_pStyle->SetCharSet(static_cast<BYTE>(m_CharSet & 0xFF));
}

void CUniscribeText::SetFaceName(const char* face)
{
    Variants();
    m_pStyle->SetFaceName(face);
    m_Variants->Free();
}

CStyleVariants& CUniscribeText::Variants()
{
    if (m_pStyle == nullptr) {
        m_OwnedStyle = std::make_unique<CStyleFont>();
        m_pStyle = m_OwnedStyle.get();
        m_pStyle->SetCharSet(static_cast<BYTE>(m_CharSet & 0xFF));
    }
    if (m_Variants == nullptr)
        m_Variants = std::make_unique<CStyleVariants>(*m_pStyle);
    return *m_Variants;
}

SCRIPT_CACHE* CUniscribeText::GetScriptCache(DWORD flags) { return Variants().GetScriptCache(flags); }

void CUniscribeText::SelectVariant(CDC* pDC, DWORD flags)
{
    // -1: done with the context; it gets its own font back.
    if (flags == static_cast<DWORD>(-1) && pDC != nullptr) {
        Variants().Restore(pDC);
        return;
    }
    if (pDC == nullptr || flags == static_cast<DWORD>(-1)) {
        Variants().Forget();
        return;
    }
    Variants().Select(pDC, flags);
}

int CUniscribeText::SetRect(const RECT& rect)
{
    m_Rect = rect;
    m_WrapWidth = rect.right - rect.left;
    return m_WrapWidth;
}

int CUniscribeText::GetHeight() const { return m_Lines.empty() ? 0 : m_Lines.back()->m_Rect.bottom; }

void CUniscribeText::DeleteLines() { m_Lines.clear(); }

void CUniscribeText::MeasureLineHeight(CDC* pDC)
{
    SelectVariant(pDC, static_cast<DWORD>(-1));
    SelectVariant(pDC, 0);
    m_LineHeight = pDC->GetTextExtent("W", 1).cy;
    SelectVariant(pDC, static_cast<DWORD>(-1));
}

void CUniscribeText::Layout(CDC* pDC)
{
    MeasureLineHeight(pDC);
    DeleteLines();
    POSITION runPos = m_Runs.GetHeadPosition();
    int charIndex = 0;
    while (true) {
        BOOL changed = FALSE;
        std::unique_ptr<CTextLine> line = Itemize(pDC, nullptr, changed, runPos, charIndex, m_WrapWidth, FALSE);
        if (line == nullptr)
            break;
        m_Lines.push_back(std::move(line));
        if (!changed)
            break;
    }
    int y = 0;
    for (const std::unique_ptr<CTextLine>& line : m_Lines)
        PositionLine(*line, m_WrapWidth, y);
    m_Rect.bottom = m_Rect.top + y;
    Variants().Restore(pDC);
}

std::unique_ptr<CTextLine> CUniscribeText::Itemize(CDC* pDC, CTextLine* pOldLine, BOOL& changed, POSITION& runPos,
                                                   int& charIndex, int width, BOOL probe)
{
    if (runPos == nullptr)
        return nullptr;
    changed = FALSE;
    auto line = std::make_unique<CTextLine>();
    line->m_RunPos = runPos;
    line->m_pRun = &m_Runs.GetAt(runPos);
    line->m_CharStart = charIndex;
    int x = 0;
    int newlyShaped = 0;
    const CScriptItem* lastNew = nullptr;

    SCRIPT_CONTROL control{};
    SCRIPT_STATE state{};
    state.uBidiLevel = IsRightToLeftCodePage(m_CodePage) ? 1 : 0;

    while (runPos != nullptr) {
        CTextRun& run = m_Runs.GetAt(runPos);
        if (run.m_Text.IsEmpty()) {
            auto item = std::make_unique<CScriptItem>();
            item->m_Flags = run.m_Flags;
            item->m_Link = (run.m_Flags & kRunLink) != 0;
            item->m_pRun = &run;
            item->m_RunPos = runPos;
            line->m_Items.push_back(std::move(item));
        } else {
            const WCHAR* chars = static_cast<const WCHAR*>(run.m_Text) + charIndex;
            const int length = StretchLength(chars, run.m_Text.GetLength() - charIndex, width,
                                             m_LineHeight > 0 ? m_LineHeight : 16);
            // A stretch has no more items than characters.
            std::vector<SCRIPT_ITEM> items(std::min(kFirstItemCapacity, length + 1) + 1);
            int itemCount = 0;
            HRESULT hr;
            while ((hr = ScriptItemize(chars, length, static_cast<int>(items.size()) - 1, &control, &state, items.data(),
                                       &itemCount))
                   == E_OUTOFMEMORY) {
                if (items.size() * 2 > static_cast<size_t>(kMaxCapacity))
                    return nullptr;
                items.resize(items.size() * 2);
            }
            if (FAILED(hr))
                return nullptr;
            for (int i = 0; i < itemCount; i++) {
                auto item = std::make_unique<CScriptItem>();
                item->m_Start = charIndex + items[i].iCharPos;
                const int end = i + 1 < itemCount ? items[i + 1].iCharPos : length;
                item->m_Count = end - items[i].iCharPos;
                item->m_Flags = run.m_Flags;
                item->m_Link = (run.m_Flags & kRunLink) != 0;
                item->m_Analysis = items[i].a;
                item->m_pRun = &run;
                item->m_RunPos = runPos;

                const CScriptItem* match = pOldLine != nullptr ? pOldLine->FindMatchingItem(*item) : nullptr;
                if (match == nullptr) {
                    changed = TRUE;
                    if (probe && ++newlyShaped > 1)
                        return nullptr;
                    if (!probe)
                        ++newlyShaped;
                    Shape(pDC, *item);
                    lastNew = item.get();
                } else if (!probe) {
                    item = pOldLine->TakeMatchingItem(*item);
                } else {
                    item->m_Width = match->m_Width;
                    if (x + item->m_Width > width)
                        Shape(pDC, *item);
                }
                CScriptItem* appended = item.get();
                line->m_Items.push_back(std::move(item));

                if (x + appended->m_Width > width) {
                    int nextChar = appended->m_Start + appended->m_Count;
                    const int kept = BreakLines(pDC, *line, width - x, nextChar, x == 0);
                    if (kept > 0 && !line->m_Items.empty())
                        x += line->m_Items.back()->m_Width;
                    // The line ends as it ended before: the rest of the layout stands.
                    if (pOldLine != nullptr && !pOldLine->m_Items.empty() && newlyShaped == 1 && lastNew == appended
                        && i > 0 && !line->m_Items.empty()
                        && pOldLine->m_Items.back()->IsSameAs(*line->m_Items.back()))
                        changed = FALSE;
                    line->m_Rect.left = x;
                    charIndex = nextChar;
                    if (probe)
                        return nullptr;
                    return line;
                }
                x += appended->m_Width;
            }
            // The whole stretch fits: the line goes on with the next one.
            if (charIndex + length < run.m_Text.GetLength()) {
                charIndex += length;
                continue;
            }
        }
        m_Runs.GetNext(runPos);
        charIndex = 0;
    }
    line->m_Rect.left = x;
    if (probe)
        return nullptr;
    return line;
}

int CUniscribeText::BreakLines(CDC* pDC, CTextLine& line, int available, int& nextChar, BOOL firstOnLine)
{
    CScriptItem& item = *line.m_Items.back();
    nextChar = item.m_Start + item.m_Count;
    if (item.m_Count == 0)
        return 0;
    std::vector<int> widths(item.m_Count);
    std::vector<SCRIPT_LOGATTR> attrs(item.m_Count);
    const WCHAR* chars = static_cast<const WCHAR*>(item.m_pRun->m_Text) + item.m_Start;
    int fits = 0;
    BOOL measured = SUCCEEDED(ScriptGetLogicalWidths(&item.m_Analysis, item.m_Count, item.m_GlyphCount,
                                                     item.m_Advances.data(), item.m_Clusters.data(),
                                                     item.m_VisAttrs.data(), widths.data()));
    if (measured) {
        int sum = 0;
        while (fits < item.m_Count && sum + widths[fits] < available)
            sum += widths[fits++];
        // Every character fits by its logical width though the placed item
        // does not: cut before the last one so that the line still ends.
        if (fits == item.m_Count)
            fits = item.m_Count - 1;
    }
    // The wide strings' conversion code page is never set in this program,
    // so the script layer's own break analysis decides.
    const BOOL flagged = SUCCEEDED(GetLineBreakFlags(0, chars, item.m_Count, &item.m_Analysis,
                                                     reinterpret_cast<BYTE*>(attrs.data())));
    int kept = fits;
    if (flagged)
        while (kept > 0 && kept < item.m_Count && !attrs[kept].fSoftBreak && !attrs[kept].fWhiteSpace
               && !attrs[kept].fWordStop)
            kept--;
    if (firstOnLine && kept == 0)
        kept = fits;
    if (firstOnLine && kept == 0) {
        // Not even one character fits: the first cluster goes on the line anyway.
        kept = 1;
        while (kept < item.m_Count && item.m_Clusters[kept] == item.m_Clusters[0])
            kept++;
    }
    if (kept > 0 && kept < item.m_Count) {
        item.m_Count = kept;
        Shape(pDC, item);
    } else if (kept == 0) {
        nextChar = item.m_Start;
        line.m_Items.pop_back(); // the item starts the next line
        return 0;
    }
    nextChar = item.m_Start + kept;
    return kept;
}

int CUniscribeText::Shape(CDC* pDC, CScriptItem& item)
{
    item.m_Width = 0;
    item.m_GlyphCount = 0;
    if (item.m_Count == 0)
        return 0;
    // Room for the glyphs a run of this length usually makes; the doubling
    // below covers the rest. Holding the full first capacity in every item
    // would keep some 200 KB per item for the life of the layout.
    int capacity = std::min(kFirstGlyphCapacity, item.m_Count * 3 / 2 + 16);
    ResizeBuffers(item, capacity);
    const WCHAR* chars = static_cast<const WCHAR*>(item.m_pRun->m_Text) + item.m_Start;
    SCRIPT_CACHE* cache = GetScriptCache(item.m_Flags);
    SelectVariant(pDC, item.m_Flags);
    const HDC hdc = pDC->GetSafeHdc();

    HRESULT hr = ScriptShape(nullptr, cache, chars, item.m_Count, capacity, &item.m_Analysis, item.m_Glyphs.data(),
                             item.m_Clusters.data(), item.m_VisAttrs.data(), &item.m_GlyphCount);
    while (true) {
        if (hr == E_PENDING) {
            SelectVariant(pDC, item.m_Flags);
            hr = ScriptShape(hdc, cache, chars, item.m_Count, capacity, &item.m_Analysis, item.m_Glyphs.data(),
                             item.m_Clusters.data(), item.m_VisAttrs.data(), &item.m_GlyphCount);
        } else if (hr == USP_E_SCRIPT_NOT_IN_FONT && item.m_Analysis.eScript != SCRIPT_UNDEFINED) {
            item.m_Analysis.eScript = SCRIPT_UNDEFINED;
            hr = ScriptShape(hdc, cache, chars, item.m_Count, capacity, &item.m_Analysis, item.m_Glyphs.data(),
                             item.m_Clusters.data(), item.m_VisAttrs.data(), &item.m_GlyphCount);
        } else if (hr == E_OUTOFMEMORY) {
            if (capacity > kMaxCapacity / 2)
                return 0;
            capacity *= 2;
            ResizeBuffers(item, capacity);
            hr = ScriptShape(hdc, cache, chars, item.m_Count, capacity, &item.m_Analysis, item.m_Glyphs.data(),
                             item.m_Clusters.data(), item.m_VisAttrs.data(), &item.m_GlyphCount);
        } else {
            break;
        }
    }
    if (FAILED(hr) || item.m_GlyphCount == 0) {
        item.m_GlyphCount = 0;
        return 0;
    }
    ABC abc{};
    hr = ScriptPlace(nullptr, cache, item.m_Glyphs.data(), item.m_GlyphCount, item.m_VisAttrs.data(),
                     &item.m_Analysis, item.m_Advances.data(), item.m_Offsets.data(), &abc);
    if (hr == E_PENDING) {
        SelectVariant(pDC, item.m_Flags);
        hr = ScriptPlace(hdc, cache, item.m_Glyphs.data(), item.m_GlyphCount, item.m_VisAttrs.data(),
                         &item.m_Analysis, item.m_Advances.data(), item.m_Offsets.data(), &abc);
    }
    if (FAILED(hr))
        return 0;
    if (m_LineHeight == -1)
        MeasureLineHeight(pDC);
    item.m_Width = abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
    return item.m_Width;
}

std::vector<CScriptItem*> CUniscribeText::GetVisualOrder(const CTextLine& line) const
{
    const int count = static_cast<int>(line.m_Items.size());
    std::vector<CScriptItem*> visual(count);
    if (count == 0)
        return visual;
    std::vector<BYTE> levels(count);
    for (int i = 0; i < count; i++)
        levels[i] = static_cast<BYTE>(line.m_Items[i]->m_Analysis.s.uBidiLevel);
    std::vector<int> logicalToVisual(count);
    if (FAILED(ScriptLayout(count, levels.data(), nullptr, logicalToVisual.data())))
        for (int i = 0; i < count; i++)
            logicalToVisual[i] = i;
    for (int i = 0; i < count; i++)
        visual[logicalToVisual[i]] = line.m_Items[i].get();
    return visual;
}

void CUniscribeText::PositionLine(CTextLine& line, int width, int& y)
{
    int used = line.m_Rect.left;
    line.m_Rect = RECT{0, y, 0, y + m_LineHeight};
    int x = 0;
    if (m_Alignment == kAlignRight) {
        x = width;
        used = std::min(used, width);
    }
    BOOL first = TRUE;
    for (CScriptItem* item : GetVisualOrder(line)) {
        const int left = m_Alignment == kAlignRight ? x - used : x;
        item->m_Rect = RECT{left, line.m_Rect.top, left + item->m_Width, line.m_Rect.bottom};
        x += item->m_Width;
        if (item->m_Width <= 0)
            continue;
        if (first) {
            line.m_Rect.left = item->m_Rect.left;
            line.m_Rect.right = item->m_Rect.right;
            first = FALSE;
        } else {
            line.m_Rect.left = std::min(line.m_Rect.left, item->m_Rect.left);
            line.m_Rect.right = std::max(line.m_Rect.right, item->m_Rect.right);
        }
    }
    y += m_LineHeight;
}
