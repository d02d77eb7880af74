// Pens, brushes, fonts, bitmaps and regions behind their handles.
#pragma once

#include "afxui/wingdi.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRegion>

#include <vector>

struct GdiObject {
    explicit GdiObject(DWORD objectType) : type(objectType) {}
    virtual ~GdiObject() = default;
    const DWORD type; // OBJ_PEN, OBJ_BRUSH ...
    bool stock = false;
};

struct GdiPen : GdiObject {
    GdiPen() : GdiObject(OBJ_PEN) {}
    LOGPEN log{};
};

struct GdiBrush : GdiObject {
    GdiBrush() : GdiObject(OBJ_BRUSH) {}
    LOGBRUSH log{};
    QImage pattern; // BS_PATTERN
};

struct GdiFont : GdiObject {
    GdiFont() : GdiObject(OBJ_FONT) {}
    LOGFONTA log{};
    QFont font; // the display's font for the description
};

struct GdiBitmap : GdiObject {
    GdiBitmap() : GdiObject(OBJ_BITMAP) {}
    QImage image;
    bool monochrome = false;
    HDC selectedInto = nullptr;
};

struct GdiRegion : GdiObject {
    GdiRegion() : GdiObject(OBJ_REGION) {}
    QRegion region;
};

struct GdiPalette : GdiObject {
    GdiPalette() : GdiObject(OBJ_PAL) {}
    std::vector<PALETTEENTRY> entries;
};

namespace afxui {

// The object of a live handle, else nullptr; typed forms check the kind.
GdiObject* LookupGdi(HGDIOBJ h);
GdiPen* LookupPen(HGDIOBJ h);
GdiBrush* LookupBrush(HGDIOBJ h);
GdiFont* LookupFont(HGDIOBJ h);
GdiBitmap* LookupBitmap(HGDIOBJ h);
GdiRegion* LookupRegion(HGDIOBJ h);
GdiPalette* LookupPalette(HGDIOBJ h);
HGDIOBJ AddGdi(GdiObject* object);

// The display's font for a LOGFONT: face through the system's font
// matching, height in pixels (negative: character height, positive: cell
// height), weight, italic, underline, strike-out.
QFont FontFromLogFont(const LOGFONTA& log);
// The font a context uses when none is selected, and what windows start with.
HFONT DefaultGuiFont();
QColor ColorOf(COLORREF color);

} // namespace afxui
