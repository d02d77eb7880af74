// Image lists: images of one size cut from bitmaps, with a colour that
// stands for transparent.
#include "image_list.h"

#include "dc_painter.h"
#include "gdi_objects.h"

#include <QPixmap>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace afxui {

namespace {

// Keeps image lists alive behind their handles and fills them by cutting bitmaps into images of
// equal size. A process-wide table under a mutex owns the lists, and a handle is the address of
// its list, checked against the table before use. ImageList_Add and ImageList_AddMasked both end
// in AddStrip, which settles transparency pixel by pixel. Controls then fetch single images as
// icons through ImageListIcon, or ImageList_Draw paints them on a device context.
struct ImageListTable {
    std::mutex lock;
    std::unordered_map<HIMAGELIST, std::unique_ptr<_IMAGELIST>> lists;
};

ImageListTable& Table()
{
    // The table is not deleted at exit, so it can still be used by destructors that run then.
    static ImageListTable* table = new ImageListTable;
    return *table;
}

// Cuts the bitmap into images of the list's width, the last one padded.
int AddStrip(_IMAGELIST* list, const QImage& strip, const QImage* mask, COLORREF transparent)
{
    if (list->cx <= 0 || list->cy <= 0 || strip.isNull())
        return -1;
    // The result is the index of the first new image. A strip 50 wide cut at 16 gives pieces at 0,
    // 16, 32 and 48, so four images, and the last has 2 columns of pixels and is transparent
    // beyond them.
    const int first = (int)list->images.size();
    const QRgb key = qRgb(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent));
    for (int x = 0; x < strip.width(); x += list->cx) {
        QImage image(list->cx, list->cy, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int py = 0; py < list->cy && py < strip.height(); py++) {
            for (int px = 0; px < list->cx && x + px < strip.width(); px++) {
                // The bitmap's own alpha is overridden with full opacity; transparency comes from
                // the key colour or the mask.
                const QRgb pixel = strip.pixel(x + px, py) | 0xFF000000u;
                // CLR_NONE switches the colour test off. In a mask, light pixels (grey above 127)
                // mean transparent, and pixels beyond the mask's edge count as opaque.
                const bool clear = (transparent != CLR_NONE && (pixel & 0xFFFFFF) == (key & 0xFFFFFF)) ||
                                   (mask != nullptr && px + x < mask->width() && py < mask->height() &&
                                    qGray(mask->pixel(x + px, py)) > 127);
                image.setPixel(px, py, clear ? 0u : pixel);
            }
        }
        list->images.push_back(image);
    }
    return first;
}

} // namespace

// The lock covers the search, not the use of the result. A caller must not let the list be
// destroyed while it still holds the pointer.
_IMAGELIST* LookupImageList(HIMAGELIST himl)
{
    ImageListTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.lists.find(himl);
    return it != table.lists.end() ? it->second.get() : nullptr;
}

QIcon ImageListIcon(HIMAGELIST himl, int i)
{
    _IMAGELIST* list = LookupImageList(himl);
    if (list == nullptr || i < 0 || i >= (int)list->images.size())
        return QIcon();
    return QIcon(QPixmap::fromImage(list->images[(size_t)i]));
}

} // namespace afxui

using namespace afxui;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto list = std::make_unique<_IMAGELIST>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    // Taken before the move below, which empties the local pointer but leaves the list at the same
    // address.
    HIMAGELIST handle = list.get();
    ImageListTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.lists.emplace(handle, std::move(list));
    return handle;
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
    ImageListTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // Erasing the entry frees the list and its images. An unknown handle erases nothing and gives
    // FALSE.
    return table.lists.erase(himl) != 0;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    _IMAGELIST* list = LookupImageList(himl);
    return list != nullptr ? (int)list->images.size() : 0;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask)
{
    _IMAGELIST* list = LookupImageList(himl);
    GdiBitmap* image = LookupBitmap(hbmImage);
    if (list == nullptr || image == nullptr)
        return -1;
    // The mask counts just for lists made with ILC_MASK; for others the handle is ignored.
    GdiBitmap* mask = (list->flags & ILC_MASK) ? LookupBitmap(hbmMask) : nullptr;
    return AddStrip(list, image->image, mask != nullptr ? &mask->image : nullptr, CLR_NONE);
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask)
{
    _IMAGELIST* list = LookupImageList(himl);
    GdiBitmap* image = LookupBitmap(hbmImage);
    if (list == nullptr || image == nullptr)
        return -1;
    return AddStrip(list, image->image, nullptr, crMask);
}

BOOL ImageList_Remove(HIMAGELIST himl, int i)
{
    _IMAGELIST* list = LookupImageList(himl);
    if (list == nullptr || i >= (int)list->images.size())
        return FALSE;
    // A negative index empties the list. Removing one image moves the later ones down, so with
    // three images, removing 0 turns image 2 into image 1.
    if (i < 0)
        list->images.clear();
    else
        list->images.erase(list->images.begin() + i);
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    _IMAGELIST* list = LookupImageList(himl);
    if (list == nullptr || cx == nullptr || cy == nullptr)
        return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT)
{
    _IMAGELIST* list = LookupImageList(himl);
    if (list == nullptr || i < 0 || i >= (int)list->images.size())
        return FALSE;
    DcPainter painter(hdcDst);
    if (!painter.IsActive())
        return FALSE;
    painter.UseCopyMode();
    // With this mode the images' transparent pixels leave the destination as it is.
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(QPoint(x, y), list->images[(size_t)i]);
    painter.Touched(QRect(x, y, list->cx, list->cy));
    return TRUE;
}

HIMAGELIST ImageList_LoadBitmapA(HINSTANCE hi, LPCSTR lpbmp, int cx, int cGrow, COLORREF crMask)
{
    HBITMAP bitmap = LoadBitmapA(hi, lpbmp);
    GdiBitmap* image = LookupBitmap(bitmap);
    if (image == nullptr || cx <= 0)
        return nullptr;
    // The bitmap's height becomes the image height, and its width divided by cx, rounded up, gives
    // the number of images.
    HIMAGELIST list = ImageList_Create(cx, image->image.height(), crMask != CLR_NONE ? ILC_MASK : 0, 0, cGrow);
    // The pixels are copied into the list, so the bitmap can be deleted right after.
    ImageList_AddMasked(list, bitmap, crMask);
    DeleteObject(bitmap);
    return list;
}
