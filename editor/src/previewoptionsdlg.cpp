/*
 * Runs the preview options dialog: highlight colours, the font-mapping switch and the font-map
 * file. The constructor loads the settings and only OnOK writes them back. In between, Refresh is
 * the one place that reads the controls and decides which are enabled, and the handlers for
 * browsing, typing and the check box all end in it. Two flags steer it: m_bRefreshing mutes the
 * edit's change notice while code sets the text, and m_bDerivedName tells a name filled in by
 * default from one the user chose.
 */
#include "previewoptionsdlg.h"

#include <spawn.h>
#include <unistd.h>

#include <string>

#include "afxui/commdlg.h"
#include "resource.h"
#include "substdoc.h"
#include "textcore/cmnsettings.h"
#include "win/child_reaper.h"

extern char** environ;

namespace {

bool IsReadable(const CString& path)
{
    return !path.IsEmpty() && ::access(path, R_OK) == 0;
}

// The font-map editor, looked for beside the editor first; the file goes
// to it as one argument, so no shell sees the name.
void StartFontMapEditor(const CString& file)
{
    std::string program = "Glyfedit.exe";
    char self[4096] = {0};
    // readlink adds no terminating zero, so the length it returns bounds the string built below.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n > 0) {
        std::string beside(self, static_cast<size_t>(n));
        // Keeps the slash: /opt/ed/app gives /opt/ed/Glyfedit.exe. When that is not executable,
        // the bare name stays and posix_spawnp searches PATH for it.
        beside = beside.substr(0, beside.find_last_of('/') + 1) + program;
        if (::access(beside.c_str(), X_OK) == 0)
            program = beside;
    }
    // argv takes writable char pointers, hence a copy of the name that lives until the spawn call
    // returns.
    std::string argument(static_cast<LPCSTR>(file));
    char* argv[] = {program.data(), argument.data(), NULL};
    pid_t pid = 0;
    // A missing editor is not reported; one that started is reaped when it ends.
    if (::posix_spawnp(&pid, program.c_str(), NULL, NULL, argv, environ) == 0)
        ReapChildWhenItEnds(pid);
}

} // namespace

BEGIN_MESSAGE_MAP(CPreviewOptionsDlg, CDialog)
    ON_BN_CLICKED(IDC_PREVIEW_BROWSE, OnBrowse)
    ON_EN_CHANGE(IDC_PREVIEW_FONTMAP_FILE, OnChangeFile)
    ON_BN_CLICKED(IDC_PREVIEW_ENABLE_FONTMAP, OnEnableFontMapping)
    ON_BN_CLICKED(IDC_PREVIEW_EDIT_FONTMAP, OnEditFontMap)
END_MESSAGE_MAP()

CPreviewOptionsDlg::CPreviewOptionsDlg(CSubstDoc* pDoc, CWnd* pParent)
    : CDialog(IDD_PREVIEW_OPTIONS, pParent), m_pDoc(pDoc)
{
    m_nColour100 = static_cast<int>(GetCmnSettingsInt("Colour100", 0));
    m_nColourFuzzy = static_cast<int>(GetCmnSettingsInt("ColourFuzzy", 0));
    m_nColourTran = static_cast<int>(GetCmnSettingsInt("ColourTran", 0));
    m_nColourUntran = static_cast<int>(GetCmnSettingsInt("ColourUntran", 0));
    m_bEnableFontMapping = static_cast<int>(GetCmnSettingsInt("EnableFontMapping", 0));
}

CString CPreviewOptionsDlg::DefaultFontMapFile(const CString& documentPath)
{
    // /a/b.doc gives /a/Quon.FMP; a path without a slash, or an empty one, gives the bare file
    // name.
    const int slash = documentPath.ReverseFind('/');
    return (slash >= 0 ? documentPath.Left(slash + 1) : CString()) + "Quon.FMP";
}

void CPreviewOptionsDlg::FillColours(int nID)
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(nID));
    CString names;
    names.LoadString(IDS_HIGHLIGHT_COLOURS);
    // One entry per line of the string: for "A\nB", start goes 0, 2, 4 and stops past the length
    // 3. The entries' order matters, since the settings store the index.
    for (int start = 0; start <= names.GetLength();) {
        int end = names.Find('\n', start);
        if (end < 0)
            end = names.GetLength();
        pCombo->AddString(names.Mid(start, end - start));
        start = end + 1;
    }
}

BOOL CPreviewOptionsDlg::OnInitDialog()
{
    // The lists must be filled before the base call, which selects the stored indexes through
    // DoDataExchange.
    for (int nID : {IDC_PREVIEW_COLOUR_UNTRAN, IDC_PREVIEW_COLOUR_FUZZY, IDC_PREVIEW_COLOUR_100,
                    IDC_PREVIEW_COLOUR_TRAN})
        FillColours(nID);
    m_bRefreshing = TRUE; // the edit's first text is no typing
    CDialog::OnInitDialog();
    m_bRefreshing = FALSE;
    Refresh();
    return TRUE;
}

void CPreviewOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PREVIEW_ENABLE_FONTMAP, m_bEnableFontMapping);
    DDX_Text(pDX, IDC_PREVIEW_FONTMAP_FILE, m_strFontMapFile);
    DDX_CBIndex(pDX, IDC_PREVIEW_COLOUR_100, m_nColour100);
    DDX_CBIndex(pDX, IDC_PREVIEW_COLOUR_FUZZY, m_nColourFuzzy);
    DDX_CBIndex(pDX, IDC_PREVIEW_COLOUR_TRAN, m_nColourTran);
    DDX_CBIndex(pDX, IDC_PREVIEW_COLOUR_UNTRAN, m_nColourUntran);
}

void CPreviewOptionsDlg::Refresh()
{
    // Filling the edit below calls back through its change notice.
    if (m_bRefreshing)
        return;
    m_bRefreshing = TRUE;
    UpdateData(TRUE);
    GetDlgItem(IDC_PREVIEW_BROWSE)->EnableWindow(m_bEnableFontMapping);
    GetDlgItem(IDC_PREVIEW_FONTMAP_FILE)->EnableWindow(m_bEnableFontMapping);
    // A name the user typed or picked is left alone; an empty field, or one still marked as
    // derived, takes the default file beside the document if that is readable.
    if (m_bEnableFontMapping && (m_strFontMapFile.IsEmpty() || m_bDerivedName)) {
        const CString found = DefaultFontMapFile(m_pDoc != NULL ? m_pDoc->GetPathName() : CString());
        if (IsReadable(found)) {
            m_strFontMapFile = found;
            SetDlgItemText(IDC_PREVIEW_FONTMAP_FILE, found);
        }
        m_bDerivedName = 1;
    }
    // Checked last, so that a default name just filled in counts too.
    GetDlgItem(IDC_PREVIEW_EDIT_FONTMAP)->EnableWindow(m_bEnableFontMapping && IsReadable(m_strFontMapFile));
    m_bRefreshing = FALSE;
}

void CPreviewOptionsDlg::OnBrowse()
{
    Refresh();
    CString filter;
    filter.LoadString(IDS_FONTMAP_FILTER);
    CFileDialog dialog(TRUE, ".fmp", m_strFontMapFile, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter,
                       this);
    if (dialog.DoModal() == IDOK) {
        // The flag keeps OnChangeFile quiet here, so the name is marked as the user's own by hand
        // below.
        m_bRefreshing = TRUE;
        SetDlgItemText(IDC_PREVIEW_FONTMAP_FILE, dialog.GetPathName());
        m_bRefreshing = FALSE;
        m_bDerivedName = 0;
    }
    Refresh();
}

void CPreviewOptionsDlg::OnChangeFile()
{
    if (m_bRefreshing)
        return;
    // Typing makes the name the user's own, but emptying the field lets Refresh fill in the
    // default again.
    m_bDerivedName = 0;
    Refresh();
}

void CPreviewOptionsDlg::OnEnableFontMapping()
{
    Refresh();
}

void CPreviewOptionsDlg::OnEditFontMap()
{
    CString file;
    GetDlgItemText(IDC_PREVIEW_FONTMAP_FILE, file);
    StartFontMapEditor(file);
}

void CPreviewOptionsDlg::OnOK()
{
    // A failed exchange leaves the dialog open with nothing written.
    if (!UpdateData(TRUE))
        return;
    WriteCmnSettingsInt("Colour100", m_nColour100);
    WriteCmnSettingsInt("ColourFuzzy", m_nColourFuzzy);
    WriteCmnSettingsInt("ColourTran", m_nColourTran);
    WriteCmnSettingsInt("ColourUntran", m_nColourUntran);
    WriteCmnSettingsInt("EnableFontMapping", m_bEnableFontMapping);
    EndDialog(IDOK);
}
