// The options pages without behaviour of their own: format paint, undo,
// concordance and the editor's joining rules.
#include "options_pages.h"

#include "views/dialog_strings.h"
#include "resource.h"

// Supplies the spin-button helper that other pages share, and the pages that do little more than
// move fields between members and controls. Limits are enforced in the data exchange, while the
// spin ranges repeat them for the arrows. The helper has to run after the base OnInitDialog, since
// it saves and restores the text which the data exchange has put in the buddy.
void SetUpSpin(CWnd& page, int nSpinID, int nLower, int nUpper, int nPos)
{
    auto* spin = static_cast<CSpinButtonCtrl*>(page.GetDlgItem(nSpinID));
    if (spin == NULL)
        return;
    CString text;
    CWnd* buddy = spin->GetBuddy();
    // Saved because SetPos can overwrite the buddy: a text of 87.5 with position 87 would turn
    // into 87.
    if (buddy != NULL)
        buddy->GetWindowText(text);
    spin->SetRange32(nLower, nUpper);
    spin->SetPos(nPos);
    if (buddy != NULL)
        buddy->SetWindowText(text);
}

CFormatPaste::CFormatPaste() : CPropertyPage(IDD_OPT_FORMAT_PAINT) {}

void CFormatPaste::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_OPT_ENTER_CONF_FP, m_bEnterConfFP);
    DDX_Check(pDX, IDC_OPT_NEXT_FP_REQ, m_bNextFmtPaintReq);
    DDX_Check(pDX, IDC_OPT_DBLCLK_PAINT, m_bDblClkPaint);
    DDX_Check(pDX, IDC_OPT_DBLCLK_PUNCT, m_bDblClkIncPunct);
    DDX_Check(pDX, IDC_OPT_GROUP_XBARS, m_bMoveGroupXBars);
}

CUndoPage::CUndoPage() : CPropertyPage(IDD_OPT_UNDO) {}

void CUndoPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OPT_UNDO_MAX, m_nMaxKB);
    DDV_MinMaxInt(pDX, m_nMaxKB, 64, 10240);
    // No range check, as this figure only reports current use and may be 0.
    DDX_Text(pDX, IDC_OPT_UNDO_CURRENT, m_nCurrentKB);
}

CConcordancePage::CConcordancePage() : CPropertyPage(IDD_OPT_CONCORDANCE) {}

void CConcordancePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OPT_CONC_MIN, m_nMinMatch);
    DDV_MinMaxInt(pDX, m_nMinMatch, 1, 100);
    DDX_Text(pDX, IDC_OPT_CONC_HITS, m_nNumHits);
    DDV_MinMaxInt(pDX, m_nNumHits, 1, 100);
}

BOOL CConcordancePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetUpSpin(*this, IDC_OPT_CONC_MIN_SPIN, 1, 100, m_nMinMatch);
    SetUpSpin(*this, IDC_OPT_CONC_HITS_SPIN, 1, 100, m_nNumHits);
    return TRUE;
}

CEditorPage::CEditorPage() : CPropertyPage(IDD_OPT_EDITOR) {}

void CEditorPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Stores the position within the radio group, counted from the "previous" button: 0 for
    // previous, 1 for next.
    DDX_Radio(pDX, IDC_OPT_JOIN_PREVIOUS, m_nJoinForward);
    DDX_CBIndex(pDX, IDC_OPT_JOIN_SPACE, m_nAddSpace);
}

BOOL CEditorPage::OnInitDialog()
{
    // The choices are in place before the data exchange selects one.
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_OPT_JOIN_SPACE))) {
        // The order of these strings gives m_nAddSpace its meaning: the default 2 selects the
        // third, automatic choice. Reordering them would change what stored values mean.
        for (UINT id : {IDS_JOIN_SPACE_ALWAYS, IDS_JOIN_SPACE_NEVER, IDS_JOIN_SPACE_AUTO})
            combo->AddString(LoadDialogString(id));
    }
    return CPropertyPage::OnInitDialog();
}
