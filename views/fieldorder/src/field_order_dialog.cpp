// The field order dialog and its lists.
#include "views/fieldorderdlg.h"

#include "dialogs_files.h"
#include "views/dialog_strings.h"

#include "win/system.h"

#include <cstdlib>
#include <cstring>

// Lets the user choose fields and their order by moving names between an available and a selected
// list, with buttons, double clicks or the mouse. OnInitDialog turns the ids in m_strOrder into
// names, m_mapFields remembers the id of each name, and OnOK writes the selected names back as
// ids. In a drag the drop target inserts the text and notes in the dialog where it went; the
// source box, waiting in DragSelected, then deletes its own item. A separate small warning dialog
// with a check box stands at the end.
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

// In both tables element 0 is the number of fields and an id is the index of its name, so the
// count has to grow with the table. Moving an entry changes what stored ids mean. The same id
// differs between the tables: 3 is repetitions above and untranslated here.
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

BEGIN_MESSAGE_MAP(CDragDropListBox, CListBox)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// CDragDropListBox

CDragDropListBox::CDragDropListBox() : m_nListID(0), m_bDragArmed(FALSE), m_nPressedItem(-1), m_ptPressed(0, 0) {}

BOOL CDragDropListBox::RegisterDropTarget()
{
    if (m_dropTarget.Register(this))
        return TRUE;
    AfxMessageBox(LoadDialogString(IDS_DROP_TARGET_FAILED));
    return FALSE;
}

// For a box that comes from the dialog template: it exists before the class is attached, so
// OnCreate does not run for it and the drop target is registered here. The list id tells a drop in
// the same list from one in the other.
void CDragDropListBox::Initialize(int nListID)
{
    RegisterDropTarget();
    m_nListID = nListID;
}

int CDragDropListBox::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Returning -1 from WM_CREATE makes the creation of the window fail, so a box created in code
    // does not exist without its drop target.
    return RegisterDropTarget() ? 0 : -1;
}

void CDragDropListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    CListBox::OnLButtonDown(nFlags, point);
    // The drag starts once the mouse moves with the button down: started on
    // the press itself, its loop would swallow the second click of a double
    // click, which moves the field too.
    BOOL bOutside = TRUE;
    m_nPressedItem = (int)ItemFromPoint(point, bOutside);
    // A press below the last item, or in an empty list, arms nothing.
    m_bDragArmed = !bOutside;
    m_ptPressed = point;
}

void CDragDropListBox::OnMouseMove(UINT nFlags, CPoint point)
{
    constexpr int kDragDistance = 3; // pixels the mouse moves before a drag starts
    // The button may have been released outside the box, where OnLButtonUp is not called. A move
    // without the button therefore disarms the drag too.
    if (!m_bDragArmed || !(nFlags & MK_LBUTTON)) {
        m_bDragArmed = FALSE;
        CListBox::OnMouseMove(nFlags, point);
        return;
    }
    // Up to 3 pixels in both directions still count as a click; the fourth, in either direction,
    // starts the drag.
    if (std::abs(point.x - m_ptPressed.x) <= kDragDistance && std::abs(point.y - m_ptPressed.y) <= kDragDistance)
        return;
    // Disarmed before the drag loop runs, so that a later mouse move cannot start a second drag
    // from the same press.
    m_bDragArmed = FALSE;
    // Makes the drag carry the item that was pressed, whatever is selected by now.
    SetCurSel(m_nPressedItem);
    DragSelected(nFlags, point);
}

void CDragDropListBox::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bDragArmed = FALSE;
    CListBox::OnLButtonUp(nFlags, point);
}

void CDragDropListBox::DragSelected(UINT nFlags, CPoint point)
{
    const int nSel = GetCurSel();
    CFieldOrderDlg* pOwner = GetOwnerDialog();
    if (nSel == LB_ERR || pOwner == NULL)
        return;
    CString strText;
    GetText(nSel, strText);
    const SIZE_T nBytes = (SIZE_T)strText.GetLength() + 1;
    HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    if (hData == NULL)
        return;
    std::memcpy(::GlobalLock(hData), (LPCSTR)strText, nBytes);
    ::GlobalUnlock(hData);
    // The data source takes over the block here and releases it in Empty at the end, so it is not
    // freed in this method.
    m_dataSource.CacheGlobalData((CLIPFORMAT)pOwner->m_cfFormat, hData);
    SetDragSourceRect();
    // Cleared before the loop starts, because OnDrop fills these in while DoDragDrop is still
    // running.
    pOwner->m_bDropped = FALSE;
    pOwner->m_nDropList = 0;
    pOwner->m_nDragIndex = nSel;

    const DROPEFFECT effect = m_dataSource.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // A drop on another program can report a move as well. m_bDropped is set only by this dialog's
    // own lists, so the item is not deleted unless one of them took it.
    if (pOwner->m_bDropped && effect == DROPEFFECT_MOVE) {
        // Item 3 dropped at 1 of its own list is pushed to 4 by the inserted copy, so 4 is deleted
        // and 1 selected. Dropped at 5 it stays at 3, and deleting it moves the copy up to 4.
        const bool bMovedUp = pOwner->m_nDropList == m_nListID && pOwner->m_nDropIndex <= nSel;
        // Dropped above itself, the dragged item went one place down.
        DeleteString((UINT)(bMovedUp ? nSel + 1 : nSel));
        SetCurSel(bMovedUp ? pOwner->m_nDropIndex : pOwner->m_nDropIndex - 1);
    }
    // The drag loop takes the real release of the button, so the box is sent one of its own to end
    // the press it saw.
    SendMessage(WM_LBUTTONUP, (WPARAM)(nFlags & ~MK_LBUTTON), MAKELPARAM(point.x, point.y));
    m_dataSource.Empty();
}

// COleListBoxDropTarget

DROPEFFECT COleListBoxDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint)
{
    // Accepts whatever is dragged over the box; whether the data fits is decided only in OnDrop.
    return DROPEFFECT_MOVE;
}

DROPEFFECT COleListBoxDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_MOVE;
}

BOOL COleListBoxDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT, CPoint point)
{
    auto* pList = dynamic_cast<CDragDropListBox*>(pWnd);
    CFieldOrderDlg* pOwner = pList != NULL ? pList->GetOwnerDialog() : NULL;
    if (pOwner == NULL)
        return FALSE;
    // The handle returned belongs to the caller, so it is freed below once the text is copied.
    // NULL means that the dragged data has no such format.
    HGLOBAL hData = pDataObject->GetGlobalData((CLIPFORMAT)pOwner->m_cfFormat);
    if (hData == NULL)
        return FALSE;
    // The block need not end in a zero when another program made it.
    const SIZE_T nBytes = ::GlobalSize(hData);
    const char* pText = static_cast<const char*>(::GlobalLock(hData));
    const CString strText(pText, (int)::strnlen(pText, nBytes));
    ::GlobalUnlock(hData);
    ::GlobalFree(hData);

    BOOL bOutside = TRUE;
    int nIndex = (int)pList->ItemFromPoint(point, bOutside);
    if (bOutside) // below the last item, or an empty list
        nIndex = pList->GetCount();
    const int nInserted = pList->InsertString(nIndex, strText);
    if (nInserted < 0)
        return FALSE;
    // Set only after the insertion has worked. On any earlier return the source finds no drop and
    // keeps its item.
    pOwner->m_bDropped = TRUE;
    pOwner->m_nDropList = pList->GetListID();
    pOwner->m_nDropIndex = nInserted;
    return TRUE;
}

// Gives NULL when the box sits in some other window, so callers test the result before using the
// shared drag state.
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
    // The size of the hash table can only be set while the map is empty, so this comes before the
    // first name is stored.
    m_mapFields.InitHashTable(17);
}

void CFieldOrderDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Attaches the two members to their controls during the first exchange. Initialize can
    // therefore run only after CDialog::OnInitDialog.
    DDX_Control(pDX, IDC_FIELDS_SELECTED, m_lbSelected);
    DDX_Control(pDX, IDC_FIELDS_AVAILABLE, m_lbAvailable);
}

// When both flags are set the analyse table is used. With neither there is no table, and the
// available list stays empty.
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
    // Every id needs its comma, the last one too: "3,1," gives two fields, "3,1" only the first.
    for (int comma = strRest.Find(','); comma > 0; comma = strRest.Find(',')) {
        // Text that is not a number becomes 0 and is skipped, as is an id beyond the table, such
        // as 12 when only the nine translate fields apply.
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
            // A name already in the map was put in the selected list above, so only the remaining
            // fields become available.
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
    // The text has to be read before the item is deleted, as it exists nowhere else.
    from.GetText(nSel, strName);
    from.DeleteString((UINT)nSel);
    const int nAdded = to.AddString(strName);
    to.SetCurSel(nAdded >= 0 ? nAdded : 0);
}

void CFieldOrderDlg::MoveWithin(int nStep)
{
    const int nSel = m_lbSelected.GetCurSel();
    const int nTo = nSel + nStep;
    // LB_ERR needs its own test: it is -1, so with a step of 1 the target would be 0 and look
    // valid.
    if (nSel == LB_ERR || nTo < 0 || nTo >= m_lbSelected.GetCount())
        return;
    CString strName;
    m_lbSelected.GetText(nSel, strName);
    m_lbSelected.DeleteString((UINT)nSel);
    // nTo still fits after the deletion. In a list of four, moving item 2 down leaves three items,
    // and inserting at 3 puts it at the end.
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
        // Stays 0 for a text the map does not know, such as one dropped from another program, and
        // OnInitDialog skips 0 when it reads the order again.
        DWORD id = 0;
        m_mapFields.Lookup(strName, id);
        CString strId;
        // The comma follows each id, the last included, because the loop in OnInitDialog needs it.
        // File name and then untranslated, from the translate table, give "1,3,".
        strId.Format("%li,", (long)id);
        m_strOrder += strId;
    }
    CDialog::OnOK();
}

// CBiDiWarning

CBiDiWarning::CBiDiWarning(CWnd* pParent) : CDialog(IDD_BIDI_WARNING, pParent), m_bDontShow(FALSE) {}

void CBiDiWarning::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // OK stores the state of the check box in m_bDontShow; acting on it is left to the caller.
    DDX_Check(pDX, IDC_BIDI_DONT_SHOW, m_bDontShow);
}

BOOL CBiDiWarning::OnInitDialog()
{
    CDialog::OnInitDialog();
    // An icon loaded with a NULL instance is a shared one of the system, so it is not destroyed
    // afterwards.
    static_cast<CStatic*>(GetDlgItem(IDC_BIDI_ICON))->SetIcon(::LoadIcon(NULL, IDI_EXCLAMATION));
    return TRUE;
}
