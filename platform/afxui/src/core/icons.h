// What an icon handle stands for: an image with an alpha channel (the
// mask's white pixels are transparent).
#pragma once

#include "afxui/winicon.h"

#include <QImage>
#include <QPoint>

struct HICON__ {
    QImage image; // ARGB32
    bool icon = true;
    QPoint hotspot;
    bool stock = false; // shared by every caller, never destroyed
};

namespace afxui {

// The live icon of the handle, else nullptr.
HICON__* LookupIcon(HICON hIcon);
// Takes the icon into the live set; its handle.
HICON AddLiveIcon(HICON__* icon);

} // namespace afxui
