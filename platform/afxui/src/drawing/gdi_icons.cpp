#include "dc_painter.h"
#include "icons.h"

namespace {
constexpr int kIconSize = 32;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon)
{
    const QIcon icon = afxui::IconOf(hIcon);
    if (icon.isNull())
        return FALSE;
    afxui::DcPainter painter(hDC);
    if (!painter.IsActive())
        return FALSE;
    const QRect rect(x, y, kIconSize, kIconSize);
    icon.paint(&*painter, rect);
    painter.Touched(rect);
    return TRUE;
}
