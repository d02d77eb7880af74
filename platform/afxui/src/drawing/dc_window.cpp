// Device contexts: their table, window and memory contexts, painting.
#include "dc_record.h"
#include "printer_job.h"
#include "gdi_objects.h"
#include "paint_bridge.h"
#include "temp_wrappers.h"
#include "window_record.h"

#include "afxui/winqueue.h"

#include <QPainter>
#include <QWidget>

#include <mutex>
#include <unordered_set>

namespace afxui {

namespace {

// Keeps the table of live device contexts and decides where each one draws. NewDC and FreeDC add
// and remove the handles, and a window context draws into the image kept in the window's record,
// not onto the widget. PaintWindow sends WM_PAINT, leaving the region in t_paint for BeginPaint,
// and then copies that image to the widget. Drawing through GetDC gathers in the context's dirty
// rectangle until ReleaseDC marks it as show-only and asks for an update, so that it appears
// without another WM_PAINT over it.
std::unordered_set<HDC>& LiveDCs()
{
    // Allocated and not deleted, so the table still works if a context is freed while other static
    // objects are destroyed at exit.
    static auto* live = new std::unordered_set<HDC>;
    return *live;
}

// The window being painted by WM_PAINT on this thread, and its region.
struct PaintContext {
    HWND hWnd = nullptr;
    QRegion region;
    // Painting can nest when a WM_PAINT handler makes another window paint; the outer context
    // comes back afterwards.
    PaintContext* outer = nullptr;
};
thread_local PaintContext* t_paint = nullptr;

// A window's drawing follows its size and keeps what fits.
QImage* SurfaceOf(HWND hWnd)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr || record->widget.isNull())
        return nullptr;
    // At least one pixel each way, because a QImage of zero size is null and cannot be painted on.
    const QSize size = record->widget->size().expandedTo(QSize(1, 1));
    if (record->surface.size() != size) {
        QImage resized(size, QImage::Format_RGB32);
        resized.fill(Qt::white);
        if (!record->surface.isNull()) {
            QPainter copy(&resized);
            // The old drawing keeps its place at the top left: growing adds white, shrinking cuts
            // off the right and bottom.
            copy.drawImage(0, 0, record->surface);
        }
        record->surface = resized;
    }
    return &record->surface;
}

void InitState(HDC__* dc)
{
    dc->state.pen = GetStockObject(BLACK_PEN);
    dc->state.brush = GetStockObject(WHITE_BRUSH);
    HFONT font = nullptr;
    if (HWND__* record = Lookup(dc->hWnd))
        font = record->font;
    dc->state.font = font != nullptr ? (HGDIOBJ)font : (HGDIOBJ)DefaultGuiFont();
}

} // namespace

HDC__* LookupDC(HDC hdc)
{
    // Asks the table without following the pointer, so a handle can be tested even after its
    // memory was freed.
    return hdc != nullptr && LiveDCs().count(hdc) != 0 ? hdc : nullptr;
}

HDC NewDC(HDC__::Kind kind, HWND hWnd)
{
    HDC dc = new HDC__;
    dc->kind = kind;
    dc->hWnd = hWnd;
    InitState(dc);
    LiveDCs().insert(dc);
    return dc;
}

void FreeDC(HDC hdc)
{
    // Erasing first makes an unknown handle, or a second call for the same one, do nothing.
    if (LiveDCs().erase(hdc) == 0)
        return;
    ForgetTempWrapper(hdc);
    // The bitmap outlives the context here, so its mark must be cleared or it would point to freed
    // memory.
    if (GdiBitmap* bitmap = LookupBitmap(hdc->state.bitmap))
        bitmap->selectedInto = nullptr;
    delete hdc;
}

QImage* TargetOf(HDC__* dc)
{
    switch (dc->kind) {
    case HDC__::WindowDC:
    case HDC__::PaintDC:
        return SurfaceOf(dc->hWnd);
    case HDC__::MemoryDC:
        if (GdiBitmap* bitmap = LookupBitmap(dc->state.bitmap))
            return &bitmap->image;
        return nullptr;
    case HDC__::PrinterDC:
        return dc->print != nullptr ? &dc->print->page : nullptr;
    default:
        return nullptr;
    }
}

int PixelsPerInch(HDC__* dc)
{
    return PrinterResolution(dc);
}

QRegion DrawableRegion(HDC__* dc)
{
    QImage* target = TargetOf(dc);
    QRegion region = target != nullptr ? QRegion(target->rect()) : QRegion();
    // Each step can only narrow the region: a program's clip cannot reach outside the area being
    // painted.
    if (dc->kind == HDC__::PaintDC)
        region &= dc->paintRegion;
    if (dc->state.clipped)
        region &= dc->state.clip;
    return region;
}

void NoteDrawn(HDC__* dc, const QRect& deviceRect)
{
    // Paint contexts need no note, as PaintWindow copies their region to the widget itself.
    if (dc->kind == HDC__::WindowDC)
        dc->dirty |= deviceRect;
}

void PaintWindow(HWND hWnd, QWidget* widget, const QRegion& region)
{
    HWND__* record = Lookup(hWnd);
    if (SurfaceOf(hWnd) == nullptr)
        return;
    // What was drawn outside WM_PAINT is only shown; the rest is painted.
    const QRegion paint = region - record->showOnly;
    // Show-only holds for one showing; a later update of the same area goes through WM_PAINT
    // again.
    record->showOnly -= region;
    if (!paint.isEmpty()) {
        PaintContext context{hWnd, paint, t_paint};
        t_paint = &context;
        SendMessageA(hWnd, WM_PAINT, 0, 0);
        t_paint = context.outer;
        // The handler may have destroyed the window, so the record is looked up again before it is
        // touched.
        record = Lookup(hWnd);
        if (record == nullptr)
            return;
        record->invalid -= paint;
    }
    QPainter painter(widget);
    painter.setClipRegion(region);
    painter.drawImage(0, 0, record->surface);
}

} // namespace afxui

using namespace afxui;

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr || lpPaint == nullptr)
        return nullptr;
    QRegion region;
    // Within PaintWindow the region is the one being painted for this window. A call from
    // elsewhere gets the invalid area, or the whole window when nothing is invalid.
    if (t_paint != nullptr && t_paint->hWnd == hWnd)
        region = t_paint->region;
    else
        region = record->invalid.isEmpty() ? QRegion(record->widget->rect()) : record->invalid;
    HDC hdc = NewDC(HDC__::PaintDC, hWnd);
    hdc->paintRegion = region;
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = hdc;
    const QRect bounds = region.boundingRect();
    // RECT excludes its right and bottom edges while QRect::right() includes them: left 10 and
    // width 5 give 15, not 14.
    lpPaint->rcPaint = RECT{bounds.left(), bounds.top(), bounds.left() + bounds.width(), bounds.top() + bounds.height()};
    // A window erases under what it paints unless its WM_ERASEBKGND says
    // it did that itself.
    lpPaint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
    // The WM_ERASEBKGND handler can destroy the window too, and the record with it.
    if (Lookup(hWnd) != nullptr) {
        record->eraseNeeded = false;
        record->invalid = QRegion();
    }
    return hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* lpPaint)
{
    if (lpPaint != nullptr)
        FreeDC(lpPaint->hdc);
    return TRUE;
}

HDC GetDC(HWND hWnd)
{
    if (hWnd != nullptr && Lookup(hWnd) == nullptr)
        return nullptr;
    // Without a window the context is for information only: it has no target, so nothing can be
    // drawn on it.
    return NewDC(hWnd != nullptr ? HDC__::WindowDC : HDC__::InfoDC, hWnd);
}

HDC GetWindowDC(HWND hWnd)
{
    return GetDC(hWnd);
}

int ReleaseDC(HWND, HDC hDC)
{
    HDC__* dc = LookupDC(hDC);
    if (dc == nullptr)
        return 0;
    // What was drawn outside WM_PAINT shows at the next chance.
    HWND__* record = Lookup(dc->hWnd);
    if (!dc->dirty.isEmpty() && record != nullptr && !record->widget.isNull()) {
        // Areas already invalid are left out, as they still need a real WM_PAINT. With columns 0
        // to 49 drawn and 30 to 99 invalid, only 0 to 29 become show-only.
        record->showOnly += QRegion(dc->dirty) - record->invalid;
        record->widget->update(dc->dirty);
    }
    FreeDC(hDC);
    return 1;
}

HWND WindowFromDC(HDC hDC)
{
    HDC__* dc = LookupDC(hDC);
    return dc != nullptr ? dc->hWnd : nullptr;
}

HDC CreateCompatibleDC(HDC)
{
    HDC hdc = NewDC(HDC__::MemoryDC, nullptr);
    // A new memory context starts with a 1 by 1 monochrome bitmap, so it has a target before the
    // program selects its own. The mark is set by hand because the bitmap is put straight into the
    // state.
    hdc->state.bitmap = CreateBitmap(1, 1, 1, 1, nullptr);
    if (GdiBitmap* bitmap = LookupBitmap(hdc->state.bitmap))
        bitmap->selectedInto = hdc;
    return hdc;
}

BOOL DeleteDC(HDC hdc)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    FreeDC(hdc);
    return TRUE;
}

int SaveDC(HDC hdc)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr)
        return 0;
    dc->saved.push_back(dc->state);
    // The level returned counts from 1, so 0 is free to mean failure.
    return (int)dc->saved.size();
}

BOOL RestoreDC(HDC hdc, int nSavedDC)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr || dc->saved.empty())
        return FALSE;
    // Negative: relative to the newest save.
    const int index = nSavedDC < 0 ? (int)dc->saved.size() + nSavedDC : nSavedDC - 1;
    if (index < 0 || index >= (int)dc->saved.size())
        return FALSE;
    dc->state = dc->saved[(size_t)index];
    // Drops the restored save and all newer ones. After three saves, level 2 restores index 1 and
    // leaves one save; -1 restores index 2 and leaves two.
    dc->saved.resize((size_t)index);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    HDC__* dc = LookupDC(hdc);
    QImage* target = dc != nullptr ? TargetOf(dc) : nullptr;
    // An unknown handle is still answered, as a 1920 by 1080 screen at 96 dpi.
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dc != nullptr ? PixelsPerInch(dc) : 96;
    case PHYSICALWIDTH:
        return target != nullptr && dc->kind == HDC__::PrinterDC ? target->width() : 0;
    case PHYSICALHEIGHT:
        return target != nullptr && dc->kind == HDC__::PrinterDC ? target->height() : 0;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case HORZRES:
        return target != nullptr ? target->width() : 1920;
    case VERTRES:
        return target != nullptr ? target->height() : 1080;
    case HORZSIZE:
        // Millimetres, with both factors times ten to keep 25.4 whole: 1920 pixels at 96 dpi give
        // 1920 * 254 / 960 = 508.
        return MulDiv(GetDeviceCaps(hdc, HORZRES), 254, GetDeviceCaps(hdc, LOGPIXELSX) * 10);
    case VERTSIZE:
        return MulDiv(GetDeviceCaps(hdc, VERTRES), 254, GetDeviceCaps(hdc, LOGPIXELSY) * 10);
    case RASTERCAPS:
        return 0x0001 | 0x0008 | 0x0800; // RC_BITBLT | RC_BITMAP64 | RC_STRETCHBLT
    default:
        return 0;
    }
}
