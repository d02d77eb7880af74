// The field order dialog and its lists.
#include "views/fieldorderdlg.h"

#include "dialogs_files.h"
#include "views/dialog_strings.h"

#include <cstdlib>

const DWORD AnalyseFields[] = {15,
                               IDS_FIELD_FILENAME,
                               IDS_FIELD_TOTAL_WORDS,
                               IDS_FIELD_REPETITIONS,
                               IDS_FIELD_UNTRANSLATED,
                               IDS_FIELD_TM_100,
                               IDS_FIELD_TM_95,
                               IDS_FIELD_TM_85,
                               IDS_FIELD_TM_75,
                               IDS_FIELD_TM_50,
                               IDS_FIELD_AP_95,
                               IDS_FIELD_AP_85,
                               IDS_FIELD_AP_75,
                               IDS_FIELD_AP_50,
                               IDS_FIELD_FOU_WORDS,
                               IDS_FIELD_FOU_SEGMENTS};

const DWORD TranslateFields[] = {9,
                                 IDS_FIELD_FILENAME,
                                 IDS_FIELD_TOTAL_WORDS,
                                 IDS_FIELD_UNTRANSLATED,
                                 IDS_FIELD_TM_100,
                                 IDS_FIELD_TM_95,
                                 IDS_FIELD_TM_85,
                                 IDS_FIELD_TM_75,
                                 IDS_FIELD_TM_50,
                                 IDS_FIELD_TRANSLATED};

IMPLEMENT_DYNCREATE(CDragDropListBox, CListBox)
IMPLEMENT_DYNCREATE(CFieldOrderDlg, CDialog)

BEGIN_MESSAGE_MAP(CFieldOrderDlg, CDialog)
    ON_BN_CLICKED(IDC_FIELDS_ADD, OnAdd)
    ON_BN_CLICKED(IDC_FIELDS_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_FIELDS_UP, OnMoveUp)
    ON_BN_CLICKED(IDC_FIELDS_DOWN, OnMoveDown)
    ON_LBN_DBLCLK(IDC_FIELDS_AVAILABLE, OnAdd)
    ON_LBN_DBLCLK(IDC_FIELDS_SELECTED, OnRemove)
END_MESSAGE_MAP()

// CDragDropListBox

CDragDropListBox::CDragDropListBox() : m_nListID(0) {}

void CDragDropListBox::Initialize(int nListID)
{
    m_nListID = nListID;
}

CFieldOrderDlg* CDragDropListBox::GetOwnerDialog()
{
    return dynamic_cast<CFieldOrderDlg*>(GetParent());
}

CRect CDragDropListBox::GetDragSourceRect()
{
    CFieldOrderDlg* pOwner = GetOwnerDialog();
    return pOwner != NULL ? pOwner->m_rcDragSource : CRect(0, 0, 0, 0);
}

void CDragDropListBox::SetDragSourceRect()
{
    if (CFieldOrderDlg* pOwner = GetOwnerDialog())
        GetWindowRect(&pOwner->m_rcDragSource);
}

// CFieldOrderDlg

CFieldOrderDlg::CFieldOrderDlg(CWnd* pParent)
    : CDialog(IDD_FIELD_ORDER, pParent), m_cfFormat(::RegisterClipboardFormatA("QUON_FIELD_ORDER_FORMAT")),
      m_bAnalyse(FALSE), m_bTranslate(FALSE), m_bDropped(FALSE), m_nDropList(0), m_nDropIndex(0), m_nDragIndex(0),
      m_rcDragSource(0, 0, 0, 0), m_mapFields(10)
{
    m_mapFields.InitHashTable(17);
}

void CFieldOrderDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FIELDS_SELECTED, m_lbSelected);
    DDX_Control(pDX, IDC_FIELDS_AVAILABLE, m_lbAvailable);
}

const DWORD* CFieldOrderDlg::Catalogue() const
{
    return m_bAnalyse ? AnalyseFields : m_bTranslate ? TranslateFields : NULL;
}

BOOL CFieldOrderDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_lbSelected.Initialize(1);
    m_lbAvailable.Initialize(0);
    // "id,id,...": a comma at the start or no comma left ends the list.
    CString strRest = m_strOrder;
    for (int comma = strRest.Find(','); comma > 0; comma = strRest.Find(',')) {
        const DWORD id = (DWORD)std::strtoul(strRest.Left(comma), NULL, 10);
        strRest = strRest.Mid(comma + 1);
        const DWORD* pFields = NULL;
        if (id != 0 && m_bAnalyse && id <= AnalyseFields[0])
            pFields = AnalyseFields;
        else if (id != 0 && m_bTranslate && id <= TranslateFields[0])
            pFields = TranslateFields;
        if (pFields == NULL)
            continue;
        const CString strName = LoadDialogString(pFields[id]);
        m_lbSelected.AddString(strName);
        m_mapFields[strName] = id;
    }
    if (const DWORD* pFields = Catalogue()) {
        for (DWORD id = 1; id <= pFields[0]; id++) {
            const CString strName = LoadDialogString(pFields[id]);
            DWORD known = 0;
            if (m_mapFields.Lookup(strName, known))
                continue;
            m_lbAvailable.AddString(strName);
            m_mapFields[strName] = id;
        }
    }
    m_lbAvailable.SetCurSel(0);
    return TRUE;
}

void CFieldOrderDlg::MoveSelected(CListBox& from, CListBox& to)
{
    const int nSel = from.GetCurSel();
    if (nSel == LB_ERR)
        return;
    CString strName;
    from.GetText(nSel, strName);
    from.DeleteString((UINT)nSel);
    const int nAdded = to.AddString(strName);
    to.SetCurSel(nAdded >= 0 ? nAdded : 0);
}

void CFieldOrderDlg::MoveWithin(int nStep)
{
    const int nSel = m_lbSelected.GetCurSel();
    const int nTo = nSel + nStep;
    if (nSel == LB_ERR || nTo < 0 || nTo >= m_lbSelected.GetCount())
        return;
    CString strName;
    m_lbSelected.GetText(nSel, strName);
    m_lbSelected.DeleteString((UINT)nSel);
    m_lbSelected.InsertString(nTo, strName);
    m_lbSelected.SetCurSel(nTo);
}

void CFieldOrderDlg::OnAdd()
{
    MoveSelected(m_lbAvailable, m_lbSelected);
}

void CFieldOrderDlg::OnRemove()
{
    MoveSelected(m_lbSelected, m_lbAvailable);
}

void CFieldOrderDlg::OnMoveUp()
{
    MoveWithin(-1);
}

void CFieldOrderDlg::OnMoveDown()
{
    MoveWithin(1);
}

void CFieldOrderDlg::OnOK()
{
    m_strOrder.Empty();
    for (int i = 0; i < m_lbSelected.GetCount(); i++) {
        CString strName;
        m_lbSelected.GetText(i, strName);
        DWORD id = 0;
        m_mapFields.Lookup(strName, id);
        CString strId;
        strId.Format("%li,", (long)id);
        m_strOrder += strId;
    }
    CDialog::OnOK();
}
