// The alignment go-to, lock segments and select language dialogs.
#include "views/gotodlg.h"

#include "views/dialog_strings.h"
#include "dialogs_editor.h"
#include "textcore/languages.h"

#include <utility>

// Runs three small modal dialogs that hand their result back through public members once OK closes
// them. The go-to and lock dialogs move values with DoDataExchange, and a failed exchange keeps
// the dialog open. In the lock dialog the caller sets the flags and m_nMaxSegment before DoModal,
// OnInitDialog picks the starting choice from them, and each radio click goes through
// UpdateControls. The language dialog skips data exchange: it ties a code to each list item and
// reads it back in OnOK.
CAlignGotoDlg::CAlignGotoDlg(CWnd* pParent) : CDialog(IDD_ALIGN_GOTO, pParent), m_nSegment(1) {}

void CAlignGotoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_GOTO_SEGMENT, m_nSegment);
}

BEGIN_MESSAGE_MAP(CLockSegmentsDlg, CDialog)
    ON_BN_CLICKED(IDC_LOCK_RANGE, OnRange)
    ON_BN_CLICKED(IDC_LOCK_TRANSLATED, OnNotRange)
    ON_BN_CLICKED(IDC_LOCK_100, OnNotRange)
    ON_BN_CLICKED(IDC_LOCK_FUZZY, OnNotRange)
    ON_BN_CLICKED(IDC_LOCK_UNTRANSLATED, OnNotRange)
    ON_BN_CLICKED(IDC_LOCK_ALL, OnNotRange)
END_MESSAGE_MAP()

CLockSegmentsDlg::CLockSegmentsDlg(CWnd* pParent)
    : CDialog(IDD_LOCK_SEGMENTS, pParent), m_nFrom(1), m_nTo(1), m_nChoice(-1), m_bHasFuzzy(FALSE),
      m_bHasUntranslated(FALSE), m_bHas100(FALSE), m_bHasTranslated(FALSE), m_bRangeAllowed(FALSE),
      m_bRangeSelected(FALSE), m_nMaxSegment(0)
{
    m_strTitle = LoadDialogString(IDS_LOCK_SEGMENTS);
}

BOOL CLockSegmentsDlg::OnInitDialog()
{
    // The base call creates the exchange with m_nChoice still at its old value, so the choice made
    // below needs the second UpdateData(FALSE) to reach the buttons.
    CDialog::OnInitDialog();
    // The first kind of segment there is, else a range.
    const BOOL available[] = {m_bHasTranslated, m_bHas100, m_bHasFuzzy, m_bHasUntranslated};
    m_nChoice = -1;
    for (int choice = 0; choice < 4 && m_nChoice < 0; choice++)
        if (available[choice])
            m_nChoice = choice;
    if (m_nChoice < 0) {
        m_nChoice = 4;
        m_bRangeSelected = TRUE;
    }
    SetWindowText(m_strTitle);
    UpdateData(FALSE);
    UpdateControls();
    return TRUE;
}

void CLockSegmentsDlg::UpdateControls()
{
    // Reads the fields into the members first. The two edits follow m_bRangeSelected, not
    // m_nChoice, so a click handler has to set that flag before it calls this.
    UpdateData(TRUE);
    GetDlgItem(IDC_LOCK_UNTRANSLATED)->EnableWindow(m_bHasUntranslated);
    GetDlgItem(IDC_LOCK_FUZZY)->EnableWindow(m_bHasFuzzy);
    GetDlgItem(IDC_LOCK_100)->EnableWindow(m_bHas100);
    GetDlgItem(IDC_LOCK_TRANSLATED)->EnableWindow(m_bHasTranslated);
    GetDlgItem(IDC_LOCK_RANGE)->EnableWindow(m_bRangeAllowed);
    GetDlgItem(IDC_LOCK_FROM)->EnableWindow(m_bRangeSelected);
    GetDlgItem(IDC_LOCK_TO)->EnableWindow(m_bRangeSelected);
}

void CLockSegmentsDlg::OnRange()
{
    m_bRangeSelected = TRUE;
    UpdateControls();
}

void CLockSegmentsDlg::OnNotRange()
{
    m_bRangeSelected = FALSE;
    UpdateControls();
}

void CLockSegmentsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOCK_FROM, m_nFrom);
    DDX_Text(pDX, IDC_LOCK_TO, m_nTo);
    // Stores the position of the checked button in its group: 0 translated, 1 for 100, 2 fuzzy, 3
    // untranslated, 4 range, 5 all. The array in OnInitDialog has to keep the same order.
    DDX_Radio(pDX, IDC_LOCK_TRANSLATED, m_nChoice);
    if (m_nChoice != 4)
        return;
    // After the swap m_nFrom is the lower limit, so 30 to 10 becomes 10 to 30 and the checks below
    // need to look at one end each.
    if (m_nTo < m_nFrom)
        std::swap(m_nFrom, m_nTo);
    if (m_nFrom == 0) {
        MessageBox(LoadDialogString(IDS_LOCK_LOWER_NOT_POSITIVE), m_strTitle, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    if (m_nTo > m_nMaxSegment) {
        CString text;
        text.Format(LoadDialogString(IDS_LOCK_TOP_OUT_OF_RANGE), m_nMaxSegment);
        MessageBox(text, m_strTitle, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

CSelectLanguageDlg::CSelectLanguageDlg(CWnd* pParent) : CDialog(IDD_SELECT_LANGUAGE, pParent) {}

BOOL CSelectLanguageDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_LANGUAGE_LIST));
    for (const LanguageTableEntry* entry = LanguageTable; entry->lpszCode != NULL; entry++) {
        // The returned index is used because a sorted list may put the new text anywhere. The item
        // keeps the table's own pointer, so there is nothing to free.
        const int index = pList->AddString(FromWestern(entry->lpszDescription));
        if (index >= 0)
            pList->SetItemDataPtr(index, const_cast<char*>(entry->lpszCode));
    }
    return TRUE;
}

void CSelectLanguageDlg::OnOK()
{
    auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_LANGUAGE_LIST));
    const int index = pList->GetCurSel();
    if (index >= 0)
        m_strLangCode = static_cast<const char*>(pList->GetItemDataPtr(index));
    // No language chosen: OK does nothing.
    if (!m_strLangCode.IsEmpty())
        EndDialog(IDOK);
}
