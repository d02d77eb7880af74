// The system colours: the classic scheme, so drawings look the same on
// every desktop.
#include "gdi_objects.h"

#include "afxui/wingdi.h"

namespace {

const COLORREF kColors[COLOR_INFOBK + 1] = {
    RGB(212, 208, 200), // COLOR_SCROLLBAR
    RGB(58, 110, 165),  // COLOR_BACKGROUND
    RGB(10, 36, 106),   // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(212, 208, 200), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(212, 208, 200), // COLOR_ACTIVEBORDER
    RGB(212, 208, 200), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(10, 36, 106),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(212, 208, 200), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),    // COLOR_3DDKSHADOW
    RGB(212, 208, 200), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
};

} // namespace

DWORD GetSysColor(int nIndex)
{
    return nIndex >= 0 && nIndex <= COLOR_INFOBK ? kColors[nIndex] : 0;
}

HBRUSH GetSysColorBrush(int nIndex)
{
    static HBRUSH brushes[COLOR_INFOBK + 1] = {};
    if (nIndex < 0 || nIndex > COLOR_INFOBK)
        return nullptr;
    if (brushes[nIndex] == nullptr) {
        brushes[nIndex] = CreateSolidBrush(kColors[nIndex]);
        if (GdiObject* object = afxui::LookupGdi(brushes[nIndex]))
            object->stock = true;
    }
    return brushes[nIndex];
}
