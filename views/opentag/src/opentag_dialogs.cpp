// The progress window and the OpenTag extract and merge dialogs.
#include "views/opentagdlg.h"

#include "dialogs_editor.h"
#include "textcore/cpcatalogue.h"
#include "textcore/languages.h"
#include "textcore/zefconv.h"
#include "views/dialog_strings.h"

#include <unistd.h>

namespace {

// The order of the filters matters: the chosen filter's number, counted from 1, picks the entry in
// kSourceExtensions. A filter added or moved here needs the same change there and in the range
// check in Browse.
const char kSourceFilter[] = "Rich Text Files (*.rtf;*.src)|*.rtf;*.src|HTML Files (*.htm;*.html)|*.htm;*.html|"
                             "Frame Maker MIF Files (*.mif)|*.mif|Text Files (*.txt)|*.txt||";
const char kOpenTagFilter[] = "OpenTag Files (*.otf)|*.otf||";
const char kSkeletonFilter[] = "Formatting Files (*.skl)|*.skl||";
// The extension a translated document gets from the chosen filter (1 to 4).
const char* const kSourceExtensions[] = {".rtf", ".htm", ".mif", ".txt"};

// Opening demands a file that exists, while saving asks before an existing file is overwritten.
constexpr DWORD kOpenFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
constexpr DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;

// The path with its extension replaced (or added), folder and name kept.
CString WithExtension(const CString& path, const char* extension)
{
    const int slash = path.ReverseFind('/');
    const int dot = path.ReverseFind('.');
    // The dot counts only if it comes after the last slash. In "/docs/manual.rtf" the dot at 12 is
    // past the slash at 5, so "/docs/manual" is kept. In "/docs.v1/manual" the dot at 5 is before
    // the slash at 8, so the whole path is kept. With neither, both are -1 and the path is also
    // kept whole.
    const CString stem = dot > slash ? path.Left(dot) : path;
    return stem + "." + extension;
}

bool Readable(const CString& path)
{
    // An empty path is turned down before the disk is asked. The answer holds for this moment
    // only, so every check looks again.
    return !path.IsEmpty() && ::access(path, R_OK) == 0;
}

// The file dialog for one edit: the edit's text first, the chosen path after.
void Browse(CDialog* pDialog, CEdit& edit, BOOL bOpen, const char* filter, DWORD flags,
            const char* const* pExtensions = NULL)
{
    CString current;
    edit.GetWindowText(current);
    CFileDialog dialog(bOpen, NULL, current, flags, filter, pDialog);
    // Cancelling leaves the edit's text as it was.
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();
    if (path.IsEmpty())
        return;
    // Only a name without an extension gets one, and only if the caller passed the list. With the
    // second filter, "report" becomes "report.htm".
    if (pExtensions != NULL && dialog.GetFileExt().IsEmpty()) {
        const DWORD index = dialog.m_ofn.nFilterIndex;
        if (index >= 1 && index <= 4)
            path += pExtensions[index - 1];
    }
    edit.SetWindowText(path);
    // With the focus in the edit, leaving it afterwards counts as leaving a typed field, so a
    // chosen path can fill the next field too.
    edit.SetFocus();
}

// Takes a condition already worked out by the caller, which is evaluated in both directions but
// counts only when values are read back. Fail throws, so later fields are neither read nor checked
// and only one message appears.
void Require(CDataExchange* pDX, BOOL bOk, UINT nIDPrompt)
{
    if (!pDX->m_bSaveAndValidate || bOk)
        return;
    AfxMessageBox(LoadDialogString(nIDPrompt), MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

} // namespace

CExtProgressDlg::CExtProgressDlg(UINT nCaptionID, CWnd* pParent)
    : CDialog(IDD_EXT_PROGRESS, pParent), m_nCaptionID(nCaptionID)
{
}

BOOL CExtProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadDialogString(m_nCaptionID));
    CenterWindow();
    return TRUE;
}

void CExtProgressDlg::OnCancel()
{
    // The base handler is not called, so neither Cancel nor Escape closes the window. The request
    // is only noted in the flag, if one was given; that variable must outlive the window, and the
    // window has to be closed by the code that opened it.
    if (m_pStopRequested != NULL)
        *m_pStopRequested = 1;
}

BEGIN_MESSAGE_MAP(CFocusEdit, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CFocusEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    // The edit knows its dialog only as a general parent, so the casts find out which class it is.
    // A NULL parent or one of another class matches neither, and nothing is filled.
    if (auto* pExtract = dynamic_cast<CExtract*>(m_pParent))
        pExtract->OnEditKillFocus(this);
    else if (auto* pMerge = dynamic_cast<CMerge*>(m_pParent))
        pMerge->OnEditKillFocus(this);
}

BEGIN_MESSAGE_MAP(CExtract, CDialog)
    ON_BN_CLICKED(IDC_OTF_BROWSE, OnButtonOtfBrowse)
    ON_BN_CLICKED(IDC_SKL_BROWSE, OnButtonSklBrowse)
    ON_BN_CLICKED(IDC_SRC_BROWSE, OnButtonSrcBrowse)
END_MESSAGE_MAP()

CExtract::CExtract(CWnd* pParent) : CDialog(IDD_EXTRACT, pParent) {}

// Gives each edit the dialog that CFocusEdit reports to when it loses the focus. Call it before
// showing the dialog, as filling one field from another relies on it.
void CExtract::SetFocusPtrs()
{
    m_editSource.SetParent(this);
    m_editOtf.SetParent(this);
    m_editSkl.SetParent(this);
}

BOOL CExtract::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitCodePageTable();
    auto* pEncodings = static_cast<CComboBox*>(GetDlgItem(IDC_EXTRACT_ENCODING));
    for (CodePageEntry* entry = g_CodePageTable; entry != NULL && entry->lpszDescription != NULL; entry++) {
        // Code pages that cannot be converted are left out of the list. The item data points into
        // the table itself, and OnOK reads the code page back through it.
        if (zefIsValidCodePage(entry->uiCodePage))
            pEncodings->SetItemDataPtr(pEncodings->AddString(entry->lpszDescription), entry);
    }
    auto* pLocales = static_cast<CComboBox*>(GetDlgItem(IDC_EXTRACT_LOCALE));
    for (const LanguageTableEntry* entry = LanguageTable; entry->lpszCode != NULL; entry++)
        pLocales->SetItemDataPtr(pLocales->AddString(FromWestern(entry->lpszDescription)),
                                 const_cast<char*>(entry->lpszCode));
    return TRUE;
}

void CExtract::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SOURCE_NAME, m_editSource);
    DDX_Control(pDX, IDC_OTF_NAME, m_editOtf);
    DDX_Control(pDX, IDC_SKL_NAME, m_editSkl);
    DDX_Text(pDX, IDC_SOURCE_NAME, m_strSource);
    // The source must already be readable, while the OpenTag and formatting files only need names,
    // since their Browse buttons ask for a file to save.
    Require(pDX, Readable(m_strSource), IDS_NEED_SOURCE);
    DDX_Text(pDX, IDC_OTF_NAME, m_strOtf);
    Require(pDX, !m_strOtf.IsEmpty(), IDS_NEED_OPENTAG);
    DDX_Text(pDX, IDC_SKL_NAME, m_strSkl);
    Require(pDX, !m_strSkl.IsEmpty(), IDS_NEED_SKELETON);
    DDX_CBString(pDX, IDC_EXTRACT_ENCODING, m_strEncoding);
    Require(pDX, !m_strEncoding.IsEmpty(), IDS_NEED_ENCODING);
    DDX_CBString(pDX, IDC_EXTRACT_LOCALE, m_strLocale);
    Require(pDX, !m_strLocale.IsEmpty(), IDS_NEED_LOCALE);
}

void CExtract::OnOK()
{
    auto* pEncodings = static_cast<CComboBox*>(GetDlgItem(IDC_EXTRACT_ENCODING));
    auto* pLocales = static_cast<CComboBox*>(GetDlgItem(IDC_EXTRACT_LOCALE));
    const int encoding = pEncodings->GetCurSel();
    const int locale = pLocales->GetCurSel();
    const auto* pEntry = encoding >= 0 ? static_cast<const CodePageEntry*>(pEncodings->GetItemDataPtr(encoding)) : NULL;
    const auto* pCode = locale >= 0 ? static_cast<const char*>(pLocales->GetItemDataPtr(locale)) : NULL;
    if (!UpdateData(TRUE))
        return; // the message was shown; the dialog stays
    // UpdateData has just put the list's text into m_strEncoding, so the replacement must come
    // after it. "Latin 1 - Windows" becomes "windows-1252", and the locale "German (Germany)"
    // becomes "DE". After OK the members therefore no longer hold the texts shown in the lists.
    if (pEntry != NULL)
        m_strEncoding = GetCPEncoding((long)pEntry->uiCodePage);
    if (pCode != NULL)
        m_strLocale = pCode;
    EndDialog(IDOK);
}

void CExtract::OnEditKillFocus(CEdit* pEdit)
{
    CString text;
    pEdit->GetWindowText(text);
    if (text.IsEmpty())
        return;
    // Filling goes one step at a time: leaving the source "/docs/manual.rtf" gives
    // "/docs/manual.OTF", and leaving that field gives "/docs/manual.SKL". A field that already
    // has text is never overwritten.
    if (pEdit == &m_editSource && m_editOtf.GetWindowTextLength() == 0)
        m_editOtf.SetWindowText(WithExtension(text, "OTF"));
    else if (pEdit == &m_editOtf && m_editSkl.GetWindowTextLength() == 0)
        m_editSkl.SetWindowText(WithExtension(text, "SKL"));
}

void CExtract::OnButtonSrcBrowse()
{
    Browse(this, m_editSource, TRUE, kSourceFilter, kOpenFlags);
}

void CExtract::OnButtonOtfBrowse()
{
    Browse(this, m_editOtf, FALSE, kOpenTagFilter, kSaveFlags);
}

void CExtract::OnButtonSklBrowse()
{
    Browse(this, m_editSkl, FALSE, kSkeletonFilter, kSaveFlags);
}

BEGIN_MESSAGE_MAP(CMerge, CDialog)
    ON_BN_CLICKED(IDC_OTF_BROWSE, OnButtonOtfBrowse)
    ON_BN_CLICKED(IDC_SKL_BROWSE, OnButtonSklBrowse)
    ON_BN_CLICKED(IDC_TRAN_BROWSE, OnButtonTranBrowse)
END_MESSAGE_MAP()

CMerge::CMerge(CWnd* pParent) : CDialog(IDD_MERGE, pParent) {}

void CMerge::SetFocusPtrs()
{
    // Only the OpenTag edit needs the link, because OnEditKillFocus acts on no other field.
    m_editOtf.SetParent(this);
}

// Unlike CExtract, nothing is required here, so OK closes the dialog even with empty fields and
// the caller must check the names.
void CMerge::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TRAN_NAME, m_editTran);
    DDX_Control(pDX, IDC_SKL_NAME, m_editSkl);
    DDX_Control(pDX, IDC_OTF_NAME, m_editOtf);
    DDX_Text(pDX, IDC_OTF_NAME, m_strOtf);
    DDX_Text(pDX, IDC_SKL_NAME, m_strSkl);
    DDX_Text(pDX, IDC_TRAN_NAME, m_strTran);
}

void CMerge::OnEditKillFocus(CEdit* pEdit)
{
    CString text;
    pEdit->GetWindowText(text);
    if (pEdit != &m_editOtf || text.IsEmpty() || m_editSkl.GetWindowTextLength() != 0)
        return;
    // Only a formatting file that is there.
    const CString skeleton = WithExtension(text, "SKL");
    if (Readable(skeleton))
        m_editSkl.SetWindowText(skeleton);
}

void CMerge::OnButtonOtfBrowse()
{
    Browse(this, m_editOtf, TRUE, kOpenTagFilter, kOpenFlags);
}

void CMerge::OnButtonSklBrowse()
{
    Browse(this, m_editSkl, TRUE, kSkeletonFilter, kOpenFlags);
}

void CMerge::OnButtonTranBrowse()
{
    // The only Browse call that passes the extensions: the name is for a document to be written,
    // so one typed without an extension gets that of the filter.
    Browse(this, m_editTran, FALSE, kSourceFilter, kSaveFlags, kSourceExtensions);
}
