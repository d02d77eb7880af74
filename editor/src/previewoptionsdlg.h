// The Translation Preview dialog: whether the preview maps fonts with
// which font-map file, and the colours that mark untranslated, fuzzy,
// 100% matched and translated text. The choices persist in the settings.
#pragma once

#include "afxui/afxwin.h"

class CSubstDoc;

class CPreviewOptionsDlg : public CDialog {
public:
    CPreviewOptionsDlg(CSubstDoc* pDoc, CWnd* pParent = NULL);

    int m_bEnableFontMapping = 0;
    CString m_strFontMapFile;
    int m_nColour100 = 0;
    int m_nColourFuzzy = 0;
    int m_nColourTran = 0;
    int m_nColourUntran = 0;
    // Set while the file name is the one the dialog found itself.
    int m_bDerivedName = 0;

    // Whether any text is to be highlighted.
    BOOL AnyColour() const { return m_nColour100 || m_nColourFuzzy || m_nColourTran || m_nColourUntran; }

    // The default font-map file beside a document.
    static CString DefaultFontMapFile(const CString& documentPath);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnBrowse();
    afx_msg void OnChangeFile();
    afx_msg void OnEnableFontMapping();
    afx_msg void OnEditFontMap();

private:
    void Refresh();
    void FillColours(int nID);

    CSubstDoc* m_pDoc;
    BOOL m_bRefreshing = FALSE;

    DECLARE_MESSAGE_MAP()
};
