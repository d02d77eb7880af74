// The editor's small dialogs.
#include "views/editorsmalldlgs.h"

#include "resource.h"

#include <algorithm>

// Provides three small modal dialogs: one takes an option number, one picks a name from a list,
// and one edits a comment. Each leaves its result in members that the data exchange fills.
CApplyOptionDlg::CApplyOptionDlg(CWnd* pParent) : CDialog(IDD_APPLY_OPTION, pParent) {}

void CApplyOptionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_APPLY_OPTION_NUMBER, m_nOption);
}

CSelectSubDocDlg::CSelectSubDocDlg(CWnd* pParent, const CStringList& names)
    : CDialog(IDD_SELECT_SUBDOC, pParent), m_names(names)
{
}

void CSelectSubDocDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_LBIndex(pDX, IDC_SUBDOC_LIST, m_nChosen);
    // The text is fetched only when saving; when loading, the index alone concerns the list.
    if (pDX->m_bSaveAndValidate)
        DDX_LBString(pDX, IDC_SUBDOC_LIST, m_strChosen);
}

BOOL CSelectSubDocDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SUBDOC_LIST));
    CClientDC dc(list);
    // Widths must be measured in the list's own font, or the scroll extent would not fit the
    // names.
    CFont* oldFont = dc.SelectObject(list->GetFont());
    int widest = 0;
    for (POSITION pos = m_names.GetHeadPosition(); pos != NULL;) {
        const CString& name = m_names.GetNext(pos);
        list->AddString(name);
        widest = std::max(widest, (int)dc.GetTextExtent(name).cx);
    }
    // The former font goes back before the device context is released.
    dc.SelectObject(oldFont);
    // Names wider than the box scroll into view.
    if (widest > 0)
        list->SetHorizontalExtent(widest);
    // The first name is selected whatever m_nChosen held, as the list was still empty during the
    // data exchange.
    list->SetCurSel(0);
    return TRUE;
}

CSegCommentDlg::CSegCommentDlg(CWnd* pParent) : CDialog(IDD_SEG_COMMENT, pParent) {}

void CSegCommentDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SEG_COMMENT, m_strComment);
}
