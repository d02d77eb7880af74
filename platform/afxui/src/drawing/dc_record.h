// What a device context handle stands for: where it draws (a window's
// kept drawing, a bitmap, nowhere) and the drawing state the GDI calls set.
// Each drawing call paints with a painter of its own over the target, so
// several contexts on one window never get in each other's way.
#pragma once

#include "afxui/wingdi.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QTransform>

#include <memory>

#include <vector>

struct DcState {
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ palette = nullptr;
    QPoint viewportOrg;
    QPoint windowOrg;
    QSize viewportExt{1, 1}; // MM_ISOTROPIC / MM_ANISOTROPIC
    QSize windowExt{1, 1};
    QPoint position; // MoveTo / LineTo, logical
    bool clipped = false;
    QRegion clip;    // device coordinates, when clipped
};

namespace afxui {
struct PrintJob;
}

struct HDC__ {
    enum Kind { WindowDC, PaintDC, MemoryDC, InfoDC, PrinterDC };
    Kind kind = InfoDC;
    HWND hWnd = nullptr;
    QRegion paintRegion; // PaintDC: the region being painted
    QRect dirty;         // drawn on a window outside WM_PAINT: to be shown
    DcState state;
    std::vector<DcState> saved;
    std::shared_ptr<afxui::PrintJob> print; // PrinterDC: the document being printed
};

namespace afxui {

// The context of a live handle, else nullptr.
HDC__* LookupDC(HDC hdc);
HDC NewDC(HDC__::Kind kind, HWND hWnd);
void FreeDC(HDC hdc);

// The image the context draws on, or nullptr (an information context, a
// window without a drawing of its own). Window drawings follow the
// window's size.
QImage* TargetOf(HDC__* dc);
// Where the context may draw, in device coordinates.
QRegion DrawableRegion(HDC__* dc);
// Logical to device coordinates: the origins, and the scale of the
// mapping mode (units of length in the context's resolution, or the
// extents the program set).
QTransform LogicalToDevice(HDC__* dc);
// The context's resolution in dots per inch.
int PixelsPerInch(HDC__* dc);

// After drawing: the area changed, in device coordinates, for windows to show.
void NoteDrawn(HDC__* dc, const QRect& deviceRect);

} // namespace afxui
