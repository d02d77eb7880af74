// The 33 colours of the segment views (segment numbers, selections,
// markers, match states, format levels, pens), kept in the common settings
// as "ColourValue%02d", and the "Select Colours" dialog that edits them.
#pragma once

#include "afxui/afxwin.h"

class CAppColours : public CObject {
public:
    enum { kCount = 33 };
    CAppColours(); // the defaults

    COLORREF m_aColours[kCount];

    COLORREF GetRegColour(int nItem, COLORREF crDefault);
    void WriteRegColour(int nItem, COLORREF cr);
    void GetPaletteColours();
    void WritePaletteColours();
    // A logical palette of the distinct colours, in item order.
    void LoadPalette(CPalette* pPalette);

    static COLORREF DefaultColour(int nItem);
};

// The colour table and palette of the main window when it is the
// editor's frame, else NULL.
CAppColours* GetAppColours();
CPalette* GetAppPalette();
void SetAppPalette();

class CSelectColoursDlg : public CDialog {
public:
    explicit CSelectColoursDlg(CWnd* pParent = NULL);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    COLORREF SelectedColour(BOOL* pFound = NULL) const;
    void RedrawAll();

    afx_msg void OnChooseColour();
    afx_msg void OnSelChangeItem();
    afx_msg void OnRestoreDefaults();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    DECLARE_MESSAGE_MAP()
};
