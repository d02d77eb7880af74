/*
 * Measures each line of a list box in the box's own font and sets the widest, plus a small margin,
 * as the horizontal scroll range.
 */
#include "tblistextent.h"

#include <algorithm>

#include "afxui/afxgdi.h"
#include "afxui/afxwin.h"
#include "afxui/controls.h"

void FitHorizontalExtent(CListBox& list)
{
    CClientDC dc(&list);
    CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(list.SendMessage(WM_GETFONT, 0, 0)));
    CFont* previous = font != NULL ? dc.SelectObject(font) : NULL;
    int widest = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString line;
        list.GetText(i, line);
        // A tab moves a line to the list's first stop at least.
        const int tabs = line.Remove('\t');
        // A line with two tabs counts as its bare text plus 80 pixels.
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(line).cx) + tabs * 40);
    }
    if (previous != NULL)
        dc.SelectObject(previous);
    list.SetHorizontalExtent(widest + 8);
}
