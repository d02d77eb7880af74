// Image lists behind their handles, for the controls that show their
// images (tree and list views, tab controls).
#pragma once

#include "afxui/wincommctrl.h"

#include <QIcon>
#include <QImage>

#include <vector>

struct _IMAGELIST {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    std::vector<QImage> images;
};

namespace afxui {

// The list of a live handle, else nullptr.
_IMAGELIST* LookupImageList(HIMAGELIST himl);
// Image i as an icon; a null icon when there is no such image.
QIcon ImageListIcon(HIMAGELIST himl, int i);

} // namespace afxui
