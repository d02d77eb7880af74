// The Word Count dialog.
#include "views/wordcountdlg.h"

#include "views/dialog_strings.h"
#include "resource.h"

namespace {

// These names identify the stored settings; renaming one makes the dialog forget the user's
// earlier choice.
const char kSection[] = "Settings";
const char kUntranslated[] = "StatsIncludeUntran";
const char kExact[] = "StatsInclude100Match";
const char kFuzzy[] = "StatsIncludeFuzMatch";
const char kTranslated[] = "StatsIncludeTranslated";

} // namespace

BEGIN_MESSAGE_MAP(CWordCountDlg, CDialog)
    ON_BN_CLICKED(IDC_WC_UNTRANSLATED, ShowTotal)
    ON_BN_CLICKED(IDC_WC_FUZZY, ShowTotal)
    ON_BN_CLICKED(IDC_WC_100, ShowTotal)
    ON_BN_CLICKED(IDC_WC_TRANSLATED, ShowTotal)
END_MESSAGE_MAP()

CWordCountDlg::CWordCountDlg(CWnd* pParent) : CDialog(IDD_WORD_COUNT, pParent)
{
    CWinApp* app = AfxGetApp();
    // Each choice defaults to 0, so with nothing stored the dialog opens with no box ticked and a
    // total of 0.
    m_bIncludeUntranslated = app->GetProfileInt(kSection, kUntranslated, 0);
    m_bInclude100 = app->GetProfileInt(kSection, kExact, 0);
    m_bIncludeFuzzy = app->GetProfileInt(kSection, kFuzzy, 0);
    m_bIncludeTranslated = app->GetProfileInt(kSection, kTranslated, 0);
}

void CWordCountDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_WC_UNTRANSLATED, m_bIncludeUntranslated);
    DDX_Check(pDX, IDC_WC_FUZZY, m_bIncludeFuzzy);
    DDX_Check(pDX, IDC_WC_100, m_bInclude100);
    DDX_Check(pDX, IDC_WC_TRANSLATED, m_bIncludeTranslated);
}

BOOL CWordCountDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Needs the base call first: ShowTotal reads the boxes back into the members, so they must
    // already show the stored choices.
    ShowTotal();
    return TRUE;
}

// Runs at the start and after each click. It refreshes the members from the boxes and adds up the
// ticked counts afresh, so no running total can drift: 120 untranslated and 30 fuzzy words, both
// ticked, give 150.
void CWordCountDlg::ShowTotal()
{
    UpdateData(TRUE);
    long total = 0;
    if (m_bIncludeUntranslated)
        total += m_nUntranslatedWords;
    if (m_bInclude100)
        total += m_n100Words;
    if (m_bIncludeFuzzy)
        total += m_nFuzzyWords;
    if (m_bIncludeTranslated)
        total += m_nTranslatedWords;
    CString text;
    text.Format(LoadDialogString(IDS_WC_TOTAL), (int)total);
    SetDlgItemText(IDC_WC_TOTAL, text);
}

// The choices are stored on OK only, so cancelling forgets the clicks. The base call comes first,
// as its data exchange brings the members up to date.
void CWordCountDlg::OnOK()
{
    CDialog::OnOK();
    CWinApp* app = AfxGetApp();
    app->WriteProfileInt(kSection, kUntranslated, m_bIncludeUntranslated);
    app->WriteProfileInt(kSection, kExact, m_bInclude100);
    app->WriteProfileInt(kSection, kFuzzy, m_bIncludeFuzzy);
    app->WriteProfileInt(kSection, kTranslated, m_bIncludeTranslated);
}

// The counts must be set before DoModal, since OnInitDialog already totals them. Note the order of
// the arguments: fuzzy comes before exact. The result is DoModal's own.
int ShowWordCountDialog(long untranslated, long fuzzy, long exact, long translated, CWnd* pParent)
{
    CWordCountDlg dialog(pParent);
    dialog.m_nUntranslatedWords = untranslated;
    dialog.m_nFuzzyWords = fuzzy;
    dialog.m_n100Words = exact;
    dialog.m_nTranslatedWords = translated;
    return dialog.DoModal();
}
