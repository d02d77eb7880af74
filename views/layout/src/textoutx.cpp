// Measuring and drawing text with the views' visible symbols.
#include "views/textoutx.h"

namespace {

// Cell sizes of the symbols, from the extent of one space in the font.
struct SymbolCells {
    int w;   // the space's width
    int h;   // the space's height
    int u;   // no-break space
    int v;   // the return arrow's extra width
    int d;   // the cup's and the arrow's depth
    int dot; // the middle dot
};

// Measures one space in the font selected into hdc and derives the symbol sizes from it.
// GetTextExtentX and TextOutX both take their sizes from here, which keeps measured and drawn
// widths equal.
SymbolCells CellsOf(HDC hdc)
{
    SymbolCells c{};
    SIZE space{};
    const WCHAR blank = 0x0020;
    ::GetTextExtentPoint32W(hdc, &blank, 1, &space);
    c.w = space.cx;
    c.h = space.cy;
    // Both widths have a lower limit and are made odd, so the cup and the arrow get a middle
    // column. A space 4 wide gives u = 9, v = 7 and d = 3; a space 1 wide gives the limits 5, 3
    // and 2.
    c.u = (c.w * 2 > 5 ? c.w * 2 : 5) | 1;
    c.v = (c.u - 2 > 3 ? c.u - 2 : 3) | 1;
    c.d = c.v / 2 > 2 ? c.v / 2 : 2;
    if (c.d > c.h)
        c.d = c.h;
    // Measured through the ANSI call because TextOutX draws the dot with TextOutA, so both use the
    // same character conversion.
    const char dot = (char)0xB7;
    SIZE dotSize{};
    ::GetTextExtentPoint32A(hdc, &dot, 1, &dotSize);
    c.dot = dotSize.cx;
    return c;
}

// A character without a case gets the dot's width, so callers must pass only characters that
// IsSymbol accepts.
int CellWidth(const SymbolCells& c, WCHAR ch)
{
    switch (ch) {
    case 0x0009: return 4 * c.w;
    case 0x00A0: return c.u;
    case 0x2028: return c.u + c.v;
    default: return c.dot;
    }
}

bool IsSymbol(WCHAR ch)
{
    return ch == 0x0009 || ch == 0x00B7 || ch == 0x00A0 || ch == 0x2028;
}

void Line(HDC hdc, int x0, int y0, int x1, int y1)
{
    ::MoveToEx(hdc, x0, y0, NULL);
    ::LineTo(hdc, x1, y1);
}

} // namespace

const WCHAR* FindTabOrB7OrNBS(const WCHAR* p, int n)
{
    if (p == NULL || n < 1)
        return NULL;
    for (int i = 0; i < n; i++)
        if (IsSymbol(p[i]))
            return p + i;
    return NULL;
}

BOOL GetTextExtentX(HDC hdc, const WCHAR* p, int n, SIZE* pSize)
{
    *pSize = SIZE{0, 0};
    if (p == NULL || n < 1)
        return TRUE;
    const bool symbols = FindTabOrB7OrNBS(p, n) != NULL;
    SymbolCells cells{};
    if (symbols) {
        cells = CellsOf(hdc);
        pSize->cy = cells.h;
    }
    int start = 0;
    // The pass at i == n flushes the text after the last symbol without reading p[n]. For "ab", a
    // tab and "c" the sum is the width of "ab", four spaces and the width of "c".
    for (int i = 0; i <= n; i++) {
        if (i < n && !IsSymbol(p[i]))
            continue;
        if (i > start) {
            SIZE piece{};
            ::GetTextExtentPoint32W(hdc, p + start, i - start, &piece);
            pSize->cx += piece.cx;
            if (i == n)
                pSize->cy = piece.cy;
        }
        if (i < n)
            pSize->cx += CellWidth(cells, p[i]);
        start = i + 1;
    }
    return TRUE;
}

BOOL TextOutX(HDC hdc, int x, int y, const WCHAR* p, int n)
{
    if (p == NULL || n < 1)
        return TRUE;
    if (FindTabOrB7OrNBS(p, n) == NULL) {
        ::TextOutW(hdc, x, y, p, n);
        return TRUE;
    }
    const SymbolCells c = CellsOf(hdc);
    const COLORREF background = ::GetBkColor(hdc);
    HPEN red = ::CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN cover = ::CreatePen(PS_SOLID, 1, background);
    HBRUSH fill = ::CreateSolidBrush(background);
    int start = 0;
    for (int i = 0; i <= n; i++) {
        if (i < n && !IsSymbol(p[i]))
            continue;
        if (i > start) {
            ::TextOutW(hdc, x, y, p + start, i - start);
            SIZE piece{};
            GetTextExtentX(hdc, p + start, i - start, &piece);
            x += piece.cx;
        }
        start = i + 1;
        if (i == n)
            break;
        const WCHAR ch = p[i];
        const int cell = CellWidth(c, ch);
        if (ch == 0x00B7) {
            const char dot = (char)0xB7;
            ::TextOutA(hdc, x, y, &dot, 1);
            x += cell;
            continue;
        }
        // The cell is covered in the background colour before the red lines are drawn. The old pen
        // and brush go back after each symbol, because GDI objects must not be deleted while they
        // are selected.
        HGDIOBJ oldPen = ::SelectObject(hdc, cover);
        HGDIOBJ oldBrush = ::SelectObject(hdc, fill);
        ::Rectangle(hdc, x, y, x + cell, y + c.h);
        ::SelectObject(hdc, red);
        const int h = c.h;
        if (ch == 0x0009) {
            Line(hdc, x + 2, y + h / 2, x + 4 * c.w, y + h / 2);
            Line(hdc, x + 4 * c.w, y + h / 2, x + 2 * c.w, y + h / 4);
            Line(hdc, x + 4 * c.w, y + h / 2, x + 2 * c.w, y + 3 * h / 4);
        } else if (ch == 0x00A0) {
            // With u = 9, v = 7, d = 3 and h = 16 the cup goes from (x + 2, y + 11) down to y +
            // 14, across to x + 8 and up to y + 10. GDI leaves the last point undrawn, so both
            // arms look equally high.
            const int m = x + c.u / 2 + 1;
            const POINT cup[4] = {{m - c.v / 2, y + h - c.d - 2},
                                  {m - c.v / 2, y + h - 2},
                                  {m + c.v / 2, y + h - 2},
                                  {m + c.v / 2, y + h - c.d - 3}};
            ::Polyline(hdc, cup, 4);
        } else {
            // With the same sizes the tip is at (x + 2, y + 10), the shaft ends at x + 9 and the
            // stem rises there from y + 9 towards y + 4.
            const POINT P{x + c.u / 2 + 1 - c.v / 2, y + 2 * h / 3};
            Line(hdc, P.x, P.y, P.x + c.v / 2, P.y + c.d);
            Line(hdc, P.x, P.y, P.x + c.v / 2, P.y - c.d);
            Line(hdc, P.x, P.y, P.x + c.v, P.y);
            Line(hdc, P.x + c.v, P.y - 1, P.x + c.v, P.y - 2 * c.d);
        }
        ::SelectObject(hdc, oldPen);
        ::SelectObject(hdc, oldBrush);
        x += cell;
    }
    ::DeleteObject(red);
    ::DeleteObject(cover);
    ::DeleteObject(fill);
    return TRUE;
}
