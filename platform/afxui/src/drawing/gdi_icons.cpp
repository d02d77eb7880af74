// Icons as images with an alpha channel: the mask's white pixels are
// transparent. The disabled look is the icon's shape embossed in the
// highlight and shadow colours, as the system draws disabled icons.
#include "dc_painter.h"
#include "gdi_objects.h"
#include "icons.h"

#include <QImage>
#include <QPainter>

using afxui::LookupIcon;

namespace {

// Builds icons from colour and mask bitmaps, takes them apart again, and draws them. An icon keeps
// a single ARGB image in which transparency has replaced the mask, so drawing needs no separate
// mask pass and the mask is rebuilt from alpha when asked for. Drawing calls look up the icon
// handle and end in one helper that paints and reports the touched area. Bitmaps handed out are
// new objects that the caller has to delete.
HBITMAP BitmapOf(const QImage& image)
{
    HBITMAP bitmap = CreateBitmap(image.width(), image.height(), 1, 32, nullptr);
    if (GdiBitmap* gdi = afxui::LookupBitmap(bitmap))
        gdi->image = image.convertToFormat(QImage::Format_RGB32);
    return bitmap;
}

// The icon's shape in one colour.
QImage Shape(const QImage& image, COLORREF color)
{
    QImage shape = image;
    QPainter painter(&shape);
    // SourceIn keeps the alpha already in the image and replaces its colour, so transparent pixels
    // stay transparent and soft edges stay soft.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    return shape;
}

BOOL DrawImage(HDC hdc, int x, int y, int cx, int cy, const QImage& image)
{
    afxui::DcPainter painter(hdc);
    if (!painter.IsActive())
        return FALSE;
    // A size of zero or less means the image's own, which is what DrawIcon relies on.
    const QRect area(x, y, cx > 0 ? cx : image.width(), cy > 0 ? cy : image.height());
    painter.SetMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(area, image);
    painter.Touched(area);
    return TRUE;
}

} // namespace

HICON CreateIconIndirect(PICONINFO piconinfo)
{
    if (piconinfo == nullptr)
        return nullptr;
    GdiBitmap* color = afxui::LookupBitmap(piconinfo->hbmColor);
    GdiBitmap* mask = afxui::LookupBitmap(piconinfo->hbmMask);
    if (color == nullptr && mask == nullptr)
        return nullptr;
    const QImage source = color != nullptr ? color->image : mask->image;
    auto* icon = new HICON__;
    icon->icon = piconinfo->fIcon != FALSE;
    // The mask needs an alpha channel to write to. The icon holds its own image, so the caller may
    // delete both bitmaps afterwards.
    icon->image = source.convertToFormat(QImage::Format_ARGB32);
    if (mask != nullptr && color != nullptr) {
        for (int y = 0; y < icon->image.height() && y < mask->image.height(); y++)
            for (int x = 0; x < icon->image.width() && x < mask->image.width(); x++)
                if (qGray(mask->image.pixel(x, y)) > 127)
                    icon->image.setPixel(x, y, 0x00000000);
    }
    // Icons take their centre, (16, 16) for 32 by 32; cursors take the caller's point.
    icon->hotspot = icon->icon ? QPoint(icon->image.width() / 2, icon->image.height() / 2)
                               : QPoint((int)piconinfo->xHotspot, (int)piconinfo->yHotspot);
    return afxui::AddLiveIcon(icon);
}

BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo)
{
    HICON__* icon = LookupIcon(hIcon);
    if (icon == nullptr || piconinfo == nullptr)
        return FALSE;
    piconinfo->fIcon = icon->icon;
    piconinfo->xHotspot = (DWORD)icon->hotspot.x();
    piconinfo->yHotspot = (DWORD)icon->hotspot.y();
    QImage mask(icon->image.size(), QImage::Format_RGB32);
    // Alpha has to become black or white here: 100 turns into white, transparent, and 200 into
    // black, opaque.
    for (int y = 0; y < mask.height(); y++)
        for (int x = 0; x < mask.width(); x++)
            mask.setPixel(x, y, qAlpha(icon->image.pixel(x, y)) < 128 ? 0xFFFFFFFF : 0xFF000000);
    piconinfo->hbmMask = BitmapOf(mask);
    piconinfo->hbmColor = BitmapOf(icon->image);
    return TRUE;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon)
{
    return DrawIconEx(hDC, x, y, hIcon, 0, 0, 0, NULL, DI_NORMAL);
}

BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT, HBRUSH, UINT diFlags)
{
    HICON__* icon = LookupIcon(hIcon);
    if (icon == nullptr)
        return FALSE;
    // DI_NORMAL is DI_IMAGE and DI_MASK together, so only the mask bit on its own gives the black
    // silhouette.
    if ((diFlags & DI_NORMAL) == DI_MASK)
        return DrawImage(hdc, xLeft, yTop, cxWidth, cyWidth, Shape(icon->image, RGB(0, 0, 0)));
    return DrawImage(hdc, xLeft, yTop, cxWidth, cyWidth, icon->image);
}

BOOL DrawStateA(HDC hdc, HBRUSH, void*, LPARAM lData, WPARAM, int x, int y, int cx, int cy, UINT uFlags)
{
    if ((uFlags & 0x000F) != DST_ICON)
        return FALSE;
    HICON__* icon = LookupIcon(reinterpret_cast<HICON>(lData));
    if (icon == nullptr)
        return FALSE;
    if ((uFlags & DSS_DISABLED) == 0)
        return DrawImage(hdc, x, y, cx, cy, icon->image);
    // The highlight goes first, one pixel down and right, so that the shadow shape drawn next
    // leaves just its lower right rim showing.
    DrawImage(hdc, x + 1, y + 1, cx, cy, Shape(icon->image, GetSysColor(COLOR_3DHILIGHT)));
    return DrawImage(hdc, x, y, cx, cy, Shape(icon->image, GetSysColor(COLOR_3DSHADOW)));
}
