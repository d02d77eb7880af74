// Drawing the list box's items (check box, then the text in the item's own
// code page and character set) and the item height that both need.
#include "termbase/ui/unicodelistbox.h"

#include "afxui/afxgdi.h"
#include "afxui/wingdi.h"
#include "uniscribe/usp10.h"
#include "win/codepage.h"

#include <algorithm>
#include <vector>

namespace {

// Three check-box images side by side: unchecked, checked, indeterminate.
struct CheckStrip {
    HBITMAP bitmap = nullptr;
    // Size of one image; the bitmap is three of them wide, 39 by 13, and the check value picks the
    // image.
    int cx = 13;
    int cy = 13;
};

void DrawCheckMark(HDC dc, int left, COLORREF colour)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    // Three strokes, each one pixel lower, make a tick three pixels thick. LineTo leaves out its
    // end point, so the tick spans columns 3 to 9 of its 13-pixel image.
    for (int row = 0; row < 3; row++) {
        ::MoveToEx(dc, left + 3, 5 + row, nullptr);
        ::LineTo(dc, left + 5, 7 + row);
        ::LineTo(dc, left + 10, 2 + row);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

CheckStrip MakeStrip()
{
    CheckStrip strip;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible with
    // it would lose the greys.
    strip.bitmap = ::CreateCompatibleBitmap(screen, strip.cx * 3, strip.cy);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = ::SelectObject(dc, strip.bitmap);
    HPEN frame = ::CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ oldPen = ::SelectObject(dc, frame);
    for (int image = 0; image < 3; image++) {
        const int left = image * strip.cx;
        HBRUSH face = ::CreateSolidBrush(image == 2 ? RGB(192, 192, 192) : RGB(255, 255, 255));
        HGDIOBJ oldBrush = ::SelectObject(dc, face);
        ::Rectangle(dc, left, 0, left + strip.cx, strip.cy);
        ::SelectObject(dc, oldBrush);
        ::DeleteObject(face);
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(frame);
    DrawCheckMark(dc, strip.cx, RGB(0, 0, 0));
    DrawCheckMark(dc, strip.cx * 2, RGB(128, 128, 128));
    ::SelectObject(dc, oldBitmap);
    ::DeleteDC(dc);
    return strip;
}

// Made on first use and kept for the rest of the process.
const CheckStrip& Strip()
{
    static const CheckStrip strip = MakeStrip();
    return strip;
}

SCRIPT_STATE& ProcessScriptState()
{
    static SCRIPT_STATE state{};
    return state;
}

bool IsRightToLeft(int codePage)
{
    // The Windows code pages for Hebrew and Arabic.
    return codePage == 1255 || codePage == 1256;
}

} // namespace

SIZE CUnicodeListBox::CheckImageSize()
{
    return SIZE{Strip().cx, Strip().cy};
}

int CUnicodeListBox::MeasureTextHeight()
{
    CDC* pDC = GetDC();
    if (pDC == nullptr)
        return m_TextHeight;
    CFont* font = GetFont();
    HGDIOBJ old = ::SelectObject(pDC->m_hDC, font != nullptr ? font->m_hObject : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(pDC->m_hDC, &metrics);
    ::SelectObject(pDC->m_hDC, old);
    ReleaseDC(pDC);
    return metrics.tmHeight;
}

int CUnicodeListBox::MinimumItemHeight()
{
    const int withChecks = m_bCheckBoxes ? Strip().cy + 1 : 0;
    if (!HasStyles(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS))
        return m_bCheckBoxes ? withChecks : m_TextHeight;
    // Also refreshes m_TextHeight, which DrawText uses to centre the text. With check boxes
    // withChecks is 13 + 1 = 14: a text height of 16 gives 16, one of 12 gives 14.
    m_TextHeight = MeasureTextHeight();
    return std::max(m_TextHeight, withChecks);
}

void CUnicodeListBox::InvalidateCheck(int index)
{
    RECT rect{};
    if (GetItemRect(index, &rect) == LB_ERR)
        return;
    // The same 15 pixels that DrawCheck fills, so the text to the right is not redrawn.
    rect.right = rect.left + Strip().cx + 2;
    InvalidateRect(&rect, FALSE);
}

void CUnicodeListBox::DrawCheck(LPDRAWITEMSTRUCT item)
{
    const int index = (int)item->itemID;
    // An action for the focus alone leaves the box as it is.
    if (index < 0 || (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0)
        return;
    const CheckStrip& strip = Strip();
    CDC* pDC = CDC::FromHandle(item->hDC);
    const BOOL enabled = IsWindowEnabled() && IsEnabled(index);
    const COLORREF background = (item->itemState & ODS_SELECTED) != 0 && enabled ? ::GetSysColor(COLOR_HIGHLIGHT)
                                                                                 : ::GetSysColor(COLOR_WINDOW);
    const CRect itemRect(item->rcItem);
    // Centred, plus one pixel: in an item 20 high the box starts 1 + 3 = 4 below the top; in one
    // lower than the image the max keeps it at 1.
    const int top = itemRect.top + 1 + std::max(0, (itemRect.Height() - strip.cy) / 2);
    const CRect check
        = OnGetCheckPosition(itemRect, CRect(itemRect.left + 1, top, itemRect.left + 1 + strip.cx, top + strip.cy));
    pDC->FillSolidRect(itemRect.left, itemRect.top, strip.cx + 2, itemRect.Height(), background);
    HDC memory = ::CreateCompatibleDC(item->hDC);
    HGDIOBJ old = ::SelectObject(memory, strip.bitmap);
    // The value becomes an offset into the strip, 2 giving x = 26, and SetCheck puts no bounds on
    // what it stores.
    const int value = std::clamp(GetCheck(index), 0, 2);
    ::BitBlt(item->hDC, check.left, check.top, strip.cx, strip.cy, memory, strip.cx * value, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);

    ItemRecord* record = nullptr;
    RecordAt(index, record);
    // DrawItem is to get the caller's data and a rectangle that starts right of the box, so that
    // text and focus frame stay clear of it.
    item->itemData = record != nullptr ? record->userData : 0;
    item->rcItem.left += strip.cx + 2;
}

void CUnicodeListBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    const int index = (int)item->itemID;
    // A pure focus action skips the text and goes on to the frame; text that cannot be drawn gets
    // no frame.
    if (index >= 0 && (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0 && !DrawText(item))
        return;
    // The system list box asks for the focus as a separate action; here it
    // comes as the item's state.
    if ((item->itemAction & ODA_FOCUS) != 0 || (item->itemState & ODS_FOCUS) != 0)
        ::DrawFocusRect(item->hDC, &item->rcItem);
}

// Turns the item's bytes into UTF-16 by the code page its record holds, the reverse of
// InsertString, then has Uniscribe shape and draw them in a font with the record's character set.
// FALSE when shaping or output fails.
BOOL CUnicodeListBox::DrawText(LPDRAWITEMSTRUCT item)
{
    const int index = (int)item->itemID;
    HDC dc = item->hDC;
    const BOOL enabled = IsWindowEnabled() && IsEnabled(index);
    COLORREF text = enabled ? ::GetSysColor(COLOR_WINDOWTEXT) : RGB(128, 128, 128);
    COLORREF background = ::GetSysColor(COLOR_WINDOW);
    if ((item->itemState & ODS_SELECTED) != 0 && enabled) {
        text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        background = ::GetSysColor(COLOR_HIGHLIGHT);
    }
    // m_TextHeight is still 0 if nothing has measured it, and the centring below needs it.
    if (m_TextHeight == 0)
        MinimumItemHeight();

    const int length = GetTextLen(index);
    std::vector<char> bytes((size_t)std::max(length, 0) + 1, '\0');
    if (length > 0)
        GetText(index, bytes.data());
    ItemRecord* record = nullptr;
    RecordAt(index, record);
    const int codePage = record != nullptr ? record->codePage : m_DefaultCodePage;
    const int charSet = record != nullptr ? record->charSet : FontCharSet();
    const int units = ::MultiByteToWideChar((UINT)codePage, 0, bytes.data(), length, nullptr, 0);
    std::vector<WCHAR> wide((size_t)std::max(units, 0) + 1, 0);
    if (units > 0)
        ::MultiByteToWideChar((UINT)codePage, 0, bytes.data(), length, wide.data(), units);

    const COLORREF oldText = ::SetTextColor(dc, text);
    const COLORREF oldBack = ::SetBkColor(dc, background);
    LOGFONTA logFont = m_Font;
    logFont.lfCharSet = (BYTE)(charSet & 0xFF);
    HFONT font = ::CreateFontIndirectA(&logFont);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    // Run on both ways out. The font is deselected before it is deleted, as GDI does not delete
    // one still in use.
    const auto restore = [&] {
        ::SetTextColor(dc, oldText);
        ::SetBkColor(dc, oldBack);
        ::SelectObject(dc, oldFont);
        ::DeleteObject(font);
    };

    DWORD flags = SSA_GLYPHS | SSA_FALLBACK;
    if (IsRightToLeft(codePage))
        flags |= SSA_RTL;
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    if (FAILED(::ScriptStringAnalyse(dc, wide.data(), std::max(units, 0), 0, -1, flags, 0, nullptr,
            &ProcessScriptState(), nullptr, nullptr, nullptr, &analysis))) {
        restore();
        return FALSE;
    }
    const int height = item->rcItem.bottom - item->rcItem.top;
    // Text 14 high in an item 20 high starts 3 below the top; text taller than the item starts at
    // the top.
    const int y = item->rcItem.top + std::max(0, (height - m_TextHeight) / 2);
    // The result is kept so that the analysis is freed and the DC restored before returning;
    // restoring earlier would take the font away from the output.
    const HRESULT drawn = ::ScriptStringOut(analysis, item->rcItem.left, y, 0, nullptr, -1, -1, FALSE);
    ::ScriptStringFree(&analysis);
    restore();
    return SUCCEEDED(drawn);
}
