// Drawing a laid-out text, and finding what lies under a point or where a
// character position is drawn.
#include "termbase/ui/uniscribetext.h"

#include "controls_ids.h"
#include "stylevariants.h"
#include "termbase/tbstylefont.h"

#include "afxui/afxgdi.h"
#include "afxui/wingdi.h"
#include "afxui/wincursor.h"
#include "afx/resources.h"

#include <cstdio>

namespace {

constexpr char kPlaceholder[] = "[Click here to edit]";
constexpr COLORREF kLinkColor = RGB(0, 0, 255);
constexpr COLORREF kPlaceholderColor = RGB(128, 128, 128);

// Edges are half open: rows 0 to 16 and 16 to 32 touch but do not intersect.
BOOL Intersects(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

BOOL IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

} // namespace

void CUniscribeText::Paint(CDC* pDC, const RECT* pClip, BOOL atOrigin, int yOffset, BOOL placeholder)
{
    // The alignment goes to GDI as it is, so in right-aligned text the x given to the text calls
    // is the right edge.
    const UINT oldAlign = pDC->SetTextAlign(static_cast<UINT>(m_Alignment));
    // A left of -1 stands for no clipping, and then the loop below draws every line.
    RECT clip{-1, 0, 0, 0};
    if (pClip != nullptr && pClip->left != -1) {
        clip = *pClip;
        if (!atOrigin) {
            // Line rectangles count from the layout's own corner. With m_Rect.left = 20, a clip
            // starting at 50 starts at 30 in the layout. At the origin the clip is already in
            // those coordinates.
            clip.left -= m_Rect.left;
            clip.right -= m_Rect.left;
            clip.top -= m_Rect.top;
            clip.bottom -= m_Rect.top;
        }
    }
    for (const std::unique_ptr<CTextLine>& line : m_Lines)
        if (clip.left == -1 || Intersects(clip, line->m_Rect) || IsEmptyRect(line->m_Rect))
            Draw(pDC, *line, atOrigin, yOffset);

    if (placeholder && !atOrigin && m_Runs.GetCount() == 1 && m_Runs.GetHead().m_Text.IsEmpty()) {
        Variants();
        // A fresh style, so the placeholder takes nothing from the text's own font but the
        // character set.
        CStyleFont plain;
        const CStyleLogFont& style = *plain.GetLogFont();
        LOGFONT lf{};
        lf.lfHeight = style.lfHeight;
        lf.lfWeight = style.lfWeight;
        lf.lfCharSet = static_cast<BYTE>(m_CharSet & 0xFF);
        lf.lfPitchAndFamily = style.lfPitchAndFamily;
        std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", style.lfFaceName);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* oldFont = pDC->SelectObject(&font);
        const COLORREF window = ::GetSysColor(COLOR_WINDOW);
        const COLORREF oldText = pDC->SetTextColor(kPlaceholderColor);
        const COLORREF oldBack = pDC->SetBkColor(window);
        const int width = pDC->GetTextExtent(kPlaceholder, static_cast<int>(sizeof(kPlaceholder) - 1)).cx;
        const int height = m_Rect.bottom - m_Rect.top;
        if (m_Alignment == kAlignRight) {
            pDC->TextOut(m_Rect.right, m_Rect.top, kPlaceholder, static_cast<int>(sizeof(kPlaceholder) - 1));
            // The text ends at the right edge and the fill covers what remains: in a layout 200
            // wide, a placeholder of 120 leaves 80 to clear.
            pDC->FillSolidRect(m_Rect.left, m_Rect.top, m_Rect.right - m_Rect.left - width, height, window);
        } else {
            pDC->TextOut(m_Rect.left, m_Rect.top, kPlaceholder, static_cast<int>(sizeof(kPlaceholder) - 1));
            pDC->FillSolidRect(m_Rect.left + width, m_Rect.top, m_Rect.right - m_Rect.left - width, height, window);
        }
        pDC->SetTextColor(oldText);
        pDC->SetBkColor(oldBack);
        // The old font must be back in the context before font is destroyed at the end of this
        // block, since GDI does not delete a selected font properly.
        pDC->SelectObject(oldFont);
    }
    Variants().Restore(pDC);
    pDC->SetTextAlign(oldAlign);
}

void CUniscribeText::Draw(CDC* pDC, const CTextLine& line, BOOL atOrigin, int yOffset)
{
    const int x0 = atOrigin ? 0 : m_Rect.left;
    // A yOffset other than -1 scrolls the text and takes precedence over atOrigin. With m_Rect.top
    // = 10 and yOffset = 48, y0 is -38, so a line at 48 in the layout lands at 10.
    const int y0 = yOffset != -1 ? m_Rect.top - yOffset : (atOrigin ? 0 : m_Rect.top);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const HDC hdc = pDC->GetSafeHdc();
    for (const std::unique_ptr<CScriptItem>& item : line.m_Items) {
        if (item->m_Count == 0)
            continue;
        // Glyph indices mean something just in the font they were shaped with, so the variant is
        // chosen by the same flags as in Shape. The call also creates the style if there is none
        // yet, which GetColor two lines below relies on.
        SelectVariant(pDC, item->m_Flags);
        pDC->SetBkColor(window);
        const COLORREF oldText = pDC->SetTextColor(item->m_Link ? kLinkColor : m_pStyle->GetColor());
        const int x = x0 + (m_Alignment == kAlignRight ? item->m_Rect.right : item->m_Rect.left);
        ScriptTextOut(hdc, GetScriptCache(item->m_Flags), x, y0 + item->m_Rect.top, 0, nullptr, &item->m_Analysis,
                      nullptr, 0, item->m_Glyphs.data(), item->m_GlyphCount, item->m_Advances.data(), nullptr,
                      item->m_Offsets.data());
        pDC->SetTextColor(oldText);
    }
    // Clears the rest of the row beside the text, so that nothing of an earlier, longer line stays
    // visible. In a left-aligned layout 300 wide, a line ending at 220 has 80 cleared from there.
    const int height = line.m_Rect.bottom - line.m_Rect.top;
    if (m_Alignment == kAlignRight)
        pDC->FillSolidRect(x0, y0 + line.m_Rect.top, line.m_Rect.left, height, window);
    else
        pDC->FillSolidRect(x0 + line.m_Rect.right, y0 + line.m_Rect.top,
                           (m_Rect.right - m_Rect.left) - line.m_Rect.right, height, window);
}

// Takes a point relative to the layout's corner. A y above the text counts as the first line, but
// an x outside the line or a y below the last line gives null. The item belongs to the layout and
// is gone once the lines are deleted or laid out again.
CScriptItem* CUniscribeText::HitTest(int x, int y) const
{
    if (y < 0)
        y = 0;
    for (const std::unique_ptr<CTextLine>& line : m_Lines) {
        if (!(y >= line->m_Rect.top && y < line->m_Rect.bottom))
            continue;
        if (x < line->m_Rect.left || x >= line->m_Rect.right)
            return nullptr;
        for (const std::unique_ptr<CScriptItem>& item : line->m_Items)
            if (item->m_Count > 0 && x >= item->m_Rect.left && x < item->m_Rect.right)
                return item.get();
        return nullptr;
    }
    return nullptr;
}

// Unlike HitTest, this takes the point in the coordinates of m_Rect. Over ordinary text it sets no
// cursor and returns Unchanged, leaving the choice to the caller.
CUniscribeText::Cursor CUniscribeText::UpdateCursor(int x, int y) const
{
    const CScriptItem* item = HitTest(x - m_Rect.left, y - m_Rect.top);
    if (item == nullptr) {
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
        return Cursor::Arrow;
    }
    if (!item->m_Link)
        return Cursor::Unchanged;
    ::SetCursor(LinkCursor());
    return Cursor::Link;
}

HCURSOR CUniscribeText::LinkCursor()
{
    // The stock hand stands in where the program's resources are not linked.
    if (HCURSOR own = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_TB_LINK_CURSOR)))
        return own;
    return ::LoadCursor(NULL, IDC_HAND);
}

// Finds the line and item that hold a character position, counted from the start of its run. If
// none matches, pItem is null and offset 0, but the two optional indices are not written, so
// callers must test the result first.
CTextLine* CUniscribeText::FindItem(POSITION runPos, int charIndex, CScriptItem*& pItem, int& offset, int* pItemIndex,
                                    int* pLineIndex) const
{
    const int lineCount = static_cast<int>(m_Lines.size());
    for (int l = 0; l < lineCount; l++) {
        const CTextLine& line = *m_Lines[l];
        const int itemCount = static_cast<int>(line.m_Items.size());
        for (int i = 0; i < itemCount; i++) {
            CScriptItem& item = *line.m_Items[i];
            if (item.m_RunPos != runPos)
                continue;
            BOOL match = FALSE;
            // An empty run has one item without characters; it matches whatever charIndex is, with
            // offset 0.
            if (item.m_Count == 0) {
                match = TRUE;
            } else {
                // Take a run of 11 characters wrapped after 6. Position 6 is the end of the first
                // item but goes to the second line with offset 0; position 11, on the last line,
                // matches with offset 5. Between two items on one line, the boundary belongs to
                // the earlier one.
                const int end = item.m_Start + item.m_Count;
                // A position where a line wraps belongs to the next line.
                match = item.m_Width != 0 && charIndex >= item.m_Start
                        && (charIndex < end || (charIndex == end && (i + 1 < itemCount || l + 1 == lineCount)));
            }
            if (!match)
                continue;
            pItem = &item;
            offset = item.m_Count == 0 ? 0 : charIndex - item.m_Start;
            if (pItemIndex != nullptr)
                *pItemIndex = i;
            if (pLineIndex != nullptr)
                *pLineIndex = l;
            return m_Lines[l].get();
        }
    }
    pItem = nullptr;
    offset = 0;
    return nullptr;
}
