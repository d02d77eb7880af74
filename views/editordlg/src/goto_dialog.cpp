// The modeless go-to dialog of the segment views.
#include "views/gotodlg.h"

#include "dialogs_editor.h"
#include "document/k63substdoc.h"
#include "views/sourceview.h"

namespace {

// The kinds of the radio group after "Segment number", in its order.
const int kKindButtons[] = {IDC_GOTO_UNTRANSLATED, IDC_GOTO_FUZZY, IDC_GOTO_100, IDC_GOTO_TRANSLATED};
// Runs parallel to kKindButtons. Type 0 is the segment number, so type n uses index n - 1: type 3
// is IDC_GOTO_100 and GOTO_EXACT.
const WORD kKindBits[] = {CSourceView::GOTO_UNTRANSLATED, CSourceView::GOTO_FUZZY, CSourceView::GOTO_EXACT,
                          CSourceView::GOTO_TRANSLATED};

} // namespace

// One handler serves all the radio buttons, since UpdateControls reads both groups afresh
// whichever was clicked.
BEGIN_MESSAGE_MAP(CGotoDlg, CDialog)
    ON_BN_CLICKED(IDC_GOTO_BY_NUMBER, OnKindClicked)
    ON_BN_CLICKED(IDC_GOTO_UNTRANSLATED, OnKindClicked)
    ON_BN_CLICKED(IDC_GOTO_FUZZY, OnKindClicked)
    ON_BN_CLICKED(IDC_GOTO_100, OnKindClicked)
    ON_BN_CLICKED(IDC_GOTO_TRANSLATED, OnKindClicked)
    ON_BN_CLICKED(IDC_GOTO_UP, OnKindClicked)
    ON_BN_CLICKED(IDC_GOTO_DOWN, OnKindClicked)
END_MESSAGE_MAP()

CGotoDlg::CGotoDlg(CSourceView* pView)
    : CDialog(IDD_GOTO, pView), m_nSegment(1), m_nGotoType(0), m_nDirection(1), m_pView(pView)
{
}

// Saving fails when the segment field holds no valid number, and UpdateData then returns FALSE,
// which OnOK relies on.
void CGotoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_GOTO_SEGMENT, m_nSegment);
    DDX_Radio(pDX, IDC_GOTO_BY_NUMBER, m_nGotoType);
    DDX_Radio(pDX, IDC_GOTO_UP, m_nDirection);
}

BOOL CGotoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_nGotoType == -1) {
        m_nGotoType = 0;
        UpdateData(FALSE);
    }
    UpdateControls();
    return TRUE;
}

void CGotoDlg::UpdateControls()
{
    // Only the radio buttons are read here: a half-typed number must not
    // bring up a message on every click.
    m_nGotoType = 0;
    for (int i = 0; i < 4; i++)
        if (IsDlgButtonChecked(kKindButtons[i]))
            m_nGotoType = i + 1;
    m_nDirection = IsDlgButtonChecked(IDC_GOTO_UP) ? 0 : 1;
    CK63SubstDoc* pDoc = m_pView != NULL ? m_pView->GetSubstDoc() : NULL;
    if (pDoc == NULL || pDoc->m_TranSegList.IsEmpty() || pDoc->m_nTranSegs == 0) {
        // Without a translation no segment has a state to look for.
        for (int id : kKindButtons) {
            // The mark is cleared as well as the button disabled, so a kind chosen earlier cannot
            // remain selected.
            CheckDlgButton(id, BST_UNCHECKED);
            GetDlgItem(id)->EnableWindow(FALSE);
        }
        if (m_nGotoType != 0) {
            m_nGotoType = 0;
            CheckDlgButton(IDC_GOTO_BY_NUMBER, BST_CHECKED);
        }
    }
    // The number field and the direction buttons exclude each other: a direction matters only when
    // looking for a kind.
    GetDlgItem(IDC_GOTO_SEGMENT)->EnableWindow(m_nGotoType == 0);
    GetDlgItem(IDC_GOTO_UP)->EnableWindow(m_nGotoType != 0);
    GetDlgItem(IDC_GOTO_DOWN)->EnableWindow(m_nGotoType != 0);
}

void CGotoDlg::OnKindClicked()
{
    UpdateControls();
}

// Hides the dialog instead of ending it, so it can be shown again with its values. An invalid
// number leaves it open.
void CGotoDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    ShowWindow(SW_HIDE);
    if (m_pView == NULL)
        return;
    m_pView->m_bGotoForward = m_nDirection != 0;
    if (m_nGotoType == 0) {
        const long nMax = m_pView->GetMaxSegments();
        // The upper limit comes first and the lower one last: 500 of 120 segments becomes 120, and
        // with no segments 0 is raised to 1.
        if ((long)m_nSegment > nMax)
            m_nSegment = (UINT)nMax;
        if (m_nSegment < 1)
            m_nSegment = 1;
        m_pView->DisplaySegment((long)m_nSegment);
        m_pView->MoveCaretToSegment((long)m_nSegment);
        m_pView->m_nGotoSegment = (long)m_nSegment;
        // Zero kinds mark the last jump as one by number; a search for a kind stores its bit here
        // instead.
        m_pView->m_wGotoKinds = 0;
        return;
    }
    if (m_nGotoType >= 1 && m_nGotoType <= 4) {
        const WORD kind = kKindBits[m_nGotoType - 1];
        m_pView->GotoNext(kind, m_pView->m_bGotoForward, 0, 0);
        m_pView->m_wGotoKinds = kind;
    }
}

// Only hides the window, because EndDialog, which the base class would call, is meant for modal
// dialogs.
void CGotoDlg::OnCancel()
{
    ShowWindow(SW_HIDE);
}
