// The "Select Colours" dialog: one colour item at a time, chosen with the
// colour dialog; the table changes at once, OK stores it.
#include "views/appcolours.h"

#include "dialogs_editor.h"
#include "views/dialog_strings.h"

namespace {

// Ties a row of the list to the table: nItem is the index in m_aColours and travels as the row's
// item data.
struct ColourItem {
    int nItem;
    UINT nIDText;
    COLORREF crDefault; // for Restore Defaults
};

constexpr COLORREF Pal(BYTE r, BYTE g, BYTE b)
{
    // The same form as in the table, so that a restored colour carries the palette mark like the
    // others.
    return 0x02000000 | RGB(r, g, b);
}

// The items the user edits, in the order the list shows them.
const ColourItem kItems[] = {
    {3, IDS_COLOUR_SEL_FOCUS, Pal(0, 128, 192)},
    {4, IDS_COLOUR_SEL_NO_FOCUS, Pal(132, 132, 132)},
    {5, IDS_COLOUR_MARKER, Pal(220, 0, 0)},
    {6, IDS_COLOUR_MARKER_FOCUS, Pal(180, 0, 0)},
    {7, IDS_COLOUR_MARKER_NO_FOCUS, Pal(79, 79, 79)},
    {8, IDS_COLOUR_ACCEPTED, Pal(0, 192, 192)},
    {10, IDS_COLOUR_FORMAT1, Pal(191, 255, 255)},
    {11, IDS_COLOUR_FORMAT2, Pal(255, 191, 255)},
    {12, IDS_COLOUR_FORMAT3, Pal(191, 191, 255)},
    {13, IDS_COLOUR_FORMAT4, Pal(255, 255, 191)},
    {14, IDS_COLOUR_FORMAT5, Pal(191, 255, 191)},
    {15, IDS_COLOUR_FORMAT6, Pal(255, 191, 191)},
    {16, IDS_COLOUR_FORMAT_PAINT, Pal(0, 192, 0)},
    {17, IDS_COLOUR_100, Pal(192, 192, 0)},
    {18, IDS_COLOUR_FUZZY, Pal(0, 192, 0)},
    {27, IDS_COLOUR_AUTO_100, Pal(192, 192, 0)},
    {28, IDS_COLOUR_AUTO_FUZZY, Pal(0, 192, 0)},
    {30, IDS_COLOUR_MT, Pal(141, 43, 155)},
    {29, IDS_COLOUR_TM_CHANGED, Pal(128, 128, 192)},
    {31, IDS_COLOUR_UNDERLINE, Pal(0, 0, 0)},
    {32, IDS_COLOUR_SYMBOLS, Pal(255, 0, 0)},
};

} // namespace

// The sample is a button that the dialog draws itself: a click arrives as OnChooseColour, and its
// painting comes through WM_DRAWITEM.
BEGIN_MESSAGE_MAP(CSelectColoursDlg, CDialog)
    ON_BN_CLICKED(IDC_COLOUR_SAMPLE, OnChooseColour)
    ON_CBN_SELCHANGE(IDC_COLOUR_ITEM, OnSelChangeItem)
    ON_BN_CLICKED(IDC_COLOUR_RESTORE, OnRestoreDefaults)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CSelectColoursDlg::CSelectColoursDlg(CWnd* pParent) : CDialog(IDD_SELECT_COLOURS, pParent) {}

// Rereads the settings first, so the dialog starts from the stored colours, and table changes that
// were never confirmed with OK are dropped.
BOOL CSelectColoursDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CAppColours* pColours = GetAppColours())
        pColours->GetPaletteColours();
    auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_COLOUR_ITEM));
    for (const ColourItem& item : kItems) {
        // The item number is attached at the index AddString returns. Position and item number
        // differ: the seventh row of kItems is item 10, since item 9 isn't offered.
        const int index = pList->AddString(LoadDialogString(item.nIDText));
        pList->SetItemData(index, (DWORD_PTR)item.nItem);
    }
    pList->SetCurSel(0);
    return TRUE;
}

// The table's colour for the selected row. Without a selection or a table it returns the button
// face colour, so the sample blends into the button; pFound, which may be NULL, tells the two
// cases apart.
COLORREF CSelectColoursDlg::SelectedColour(BOOL* pFound) const
{
    auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_COLOUR_ITEM));
    const int index = pList->GetCurSel();
    CAppColours* pColours = GetAppColours();
    if (pFound != NULL)
        *pFound = index >= 0 && pColours != NULL;
    if (index < 0 || pColours == NULL)
        return ::GetSysColor(COLOR_3DFACE);
    return pColours->m_aColours[pList->GetItemData(index)];
}

// Repaints the sample and the main window, whose painting uses the same table, so the user sees
// the change behind the open dialog.
void CSelectColoursDlg::RedrawAll()
{
    GetDlgItem(IDC_COLOUR_SAMPLE)->Invalidate();
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->Invalidate(TRUE);
}

// Changes the selected item in the live table only. The settings and the application palette
// follow in OnOK.
void CSelectColoursDlg::OnChooseColour()
{
    auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_COLOUR_ITEM));
    CAppColours* pColours = GetAppColours();
    const int index = pList->GetCurSel();
    if (AfxGetMainWnd() == NULL || pColours == NULL || index < 0)
        return;
    const int nItem = (int)pList->GetItemData(index);
    // The colour dialog works with plain RGB, so the palette mark is masked off here and put back
    // on the answer: 0x02C08000 goes in as 0x00C08000.
    CColorDialog dialog(pColours->m_aColours[nItem] & 0x00FFFFFF, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    pColours->m_aColours[nItem] = 0x02000000 | (dialog.GetColor() & 0x00FFFFFF);
    RedrawAll();
}

void CSelectColoursDlg::OnSelChangeItem()
{
    // The table hasn't changed, only the row, so the main window needs no repaint.
    GetDlgItem(IDC_COLOUR_SAMPLE)->Invalidate();
}

// Resets just the items in kItems, to the values listed there; the table's other entries stay as
// they are. Like a chosen colour, this reaches the settings only with OK.
void CSelectColoursDlg::OnRestoreDefaults()
{
    if (CAppColours* pColours = GetAppColours())
        for (const ColourItem& item : kItems)
            pColours->m_aColours[item.nItem] = item.crDefault;
    RedrawAll();
}

// Draws from the outside in: face, two frame lines, colour sample, focus rectangle. Other controls
// go to the base class.
void CSelectColoursDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl != IDC_COLOUR_SAMPLE) {
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    CRect rect(lpDrawItemStruct->rcItem);
    const BOOL bPressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    dc.FillSolidRect(&rect, ::GetSysColor(COLOR_3DFACE));
    // The button's frame: raised, sunken while pressed.
    const COLORREF outerLight = bPressed ? RGB(0, 0, 0) : RGB(255, 255, 255);
    const COLORREF outerDark = bPressed ? RGB(255, 255, 255) : RGB(0, 0, 0);
    dc.Draw3dRect(&rect, outerLight, outerDark);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    dc.Draw3dRect(&inner, bPressed ? ::GetSysColor(COLOR_BTNSHADOW) : ::GetSysColor(COLOR_3DLIGHT),
                  bPressed ? ::GetSysColor(COLOR_3DLIGHT) : ::GetSysColor(COLOR_BTNSHADOW));
    // Four pixels in, the sample clears both frame lines; while pressed it moves one pixel right
    // and down with the button.
    CRect sample = rect;
    sample.DeflateRect(4, 4);
    if (bPressed)
        sample.OffsetRect(1, 1);
    CBrush brush;
    // The mark is masked off because no palette is selected into this device context here; the
    // brush gets the plain RGB value.
    brush.CreateSolidBrush(SelectedColour() & 0x00FFFFFF);
    dc.FillRect(&sample, &brush);
    if (lpDrawItemStruct->itemState & ODS_FOCUS) {
        CRect focus = sample;
        // Two pixels around the sample puts the focus rectangle in the gap between it and the
        // frame.
        focus.InflateRect(2, 2);
        dc.DrawFocusRect(&focus);
    }
    // The device context belongs to the caller of the draw message. Without Detach the CDC
    // destructor would delete it.
    dc.Detach();
}

// The base class ends the modal loop, but the dialog object lives on for the steps after it. The
// palette is then rebuilt from the changed table, the table is stored, and the main window
// repaints with both. Without a main window nothing is stored.
void CSelectColoursDlg::OnOK()
{
    CDialog::OnOK();
    if (AfxGetMainWnd() == NULL)
        return;
    ::SetAppPalette();
    if (CAppColours* pColours = GetAppColours())
        pColours->WritePaletteColours();
    AfxGetMainWnd()->Invalidate(TRUE);
}
