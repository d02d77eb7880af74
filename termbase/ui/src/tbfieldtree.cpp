// CFieldTreeCtrl: adding, naming and deleting fields and pick-list values
// through the tree's pop-up menus and label edits.
#include "tbfieldtree.h"

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "afxui/menu.h"
#include "dao/dao.h"
#include "structure_dialogs_ids.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbtext.h"

namespace {

// The bitmap is cut into images of this width in the order of the IMAGE_ constants, so a new
// picture has to be added where its constant points.
constexpr int kImageWidth = 11;
constexpr int kImageGrowth = 4;
// The limit counts CString characters of the ANSI text; OnEndLabelEdit cuts what goes beyond it.
constexpr int kMaxFieldName = 32;
const COLORREF kImageMask = RGB(255, 255, 255);

// Pop-ups of the menu resource, by position.
enum { MENU_PICK_FIELD = 0, MENU_VALUE = 1, MENU_FIELDS = 2, MENU_TEXT_FIELD = 3 };

// The tree shows ANSI text while the value keeps Unicode, so a label may lack characters that the
// default code page cannot hold. The value itself is never read back from its label unless the
// user edits it.
CString ValueLabel(const CAttribute& value)
{
    CString label;
    UnicodeToMbcs(GetDefaultAnsiCodePage(), value.m_strText, label);
    return label;
}

// A field that was never written may still be deleted here.
bool IsNewField(const CField& field)
{
    return field.m_strStoredFieldName.IsEmpty();
}

} // namespace

// The menu commands carry no item. Each delete handler, and the one that adds a value, works on
// the selected item, which is why OnRButtonDown selects the clicked item before it opens the menu.
BEGIN_MESSAGE_MAP(CFieldTreeCtrl, CTreeCtrl)
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(ID_TB_FM_ADD_TEXT_FIELD, OnAddTextField)
    ON_COMMAND(ID_TB_FM_ADD_PICK_FIELD, OnAddPickField)
    ON_COMMAND(ID_TB_FM_ADD_ATTRIBUTE, OnAddAttribute)
    ON_COMMAND(ID_TB_FM_DELETE_PICK_FIELD, OnDeletePickField)
    ON_COMMAND(ID_TB_FM_DELETE_TEXT_FIELD, OnDeleteTextField)
    ON_COMMAND(ID_TB_FM_DELETE_ATTRIBUTE, OnDeleteAttribute)
END_MESSAGE_MAP()

CFieldTreeCtrl::CFieldTreeCtrl() : m_bNewField(FALSE), m_bNewValue(FALSE), m_pCache(NULL) {}

// The tree control does not take ownership of the image list, so it is kept in a member that lives
// as long as the tree object.
BOOL CFieldTreeCtrl::LoadImages()
{
    if (!m_ImageList.Create(IDB_TB_FIELD_IMAGES, kImageWidth, kImageGrowth, kImageMask))
        return FALSE;
    SetImageList(&m_ImageList, TVSIL_NORMAL);
    return TRUE;
}

// The item keeps a bare pointer to the definition, so it must be deleted before the definition is
// freed. TVI_SORT places the item by its name at this moment; a later SetItemText does not move
// it.
HTREEITEM CFieldTreeCtrl::InsertFieldItem(CField* pField)
{
    const int image = pField->m_nFieldType == FIELD_PICKLIST ? IMAGE_PICK_FIELD : IMAGE_TEXT_FIELD;
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, pField->m_strFieldName, image, image,
                      0, 0, reinterpret_cast<LPARAM>(pField), TVI_ROOT, TVI_SORT);
}

// Rebuilds the whole tree from the shared definition list. The cache pointer is kept because
// AddField and OnEndLabelEdit add and remove definitions through it.
void CFieldTreeCtrl::Fill(CFieldsDBCache* pCache)
{
    m_pCache = pCache;
    // Clearing comes before the NULL test, so Fill(NULL) leaves an empty tree and no item pointing
    // at old definitions.
    DeleteAllItems();
    if (pCache == NULL)
        return;
    for (const auto& field : CFieldsDBCache::GetFieldDefs()) {
        HTREEITEM hField = InsertFieldItem(field.get());
        if (auto* pPick = dynamic_cast<CPickField*>(field.get()))
            for (const auto& value : pPick->m_Attributes)
                InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, ValueLabel(*value), IMAGE_VALUE,
                           IMAGE_VALUE, 0, 0, reinterpret_cast<LPARAM>(value.get()), hField, TVI_SORT);
    }
}

// Item data has no type of its own, so the level in the tree decides the cast: root items hold a
// CField, items below them a CAttribute. Inserting anything else at either level would break both
// FieldOf and ValueOf.
CField* CFieldTreeCtrl::FieldOf(HTREEITEM hItem) const
{
    if (hItem == NULL || GetParentItem(hItem) != NULL)
        return NULL;
    return reinterpret_cast<CField*>(GetItemData(hItem));
}

CAttribute* CFieldTreeCtrl::ValueOf(HTREEITEM hItem) const
{
    if (hItem == NULL || GetParentItem(hItem) == NULL)
        return NULL;
    return reinterpret_cast<CAttribute*>(GetItemData(hItem));
}

// No item means the menu for empty space. The level is tested before the field type because
// FieldOf gives NULL for a value.
int CFieldTreeCtrl::MenuFor(HTREEITEM hItem) const
{
    if (hItem == NULL)
        return MENU_FIELDS;
    if (GetParentItem(hItem) != NULL)
        return MENU_VALUE;
    const CField* pField = FieldOf(hItem);
    return pField != NULL && pField->m_nFieldType == FIELD_PICKLIST ? MENU_PICK_FIELD : MENU_TEXT_FIELD;
}

// Passing TRUE to GetItemRect measures the label alone, so the menu opens at the lower right
// corner of the text and not at the far end of the row.
CPoint CFieldTreeCtrl::MenuPoint(HTREEITEM hItem) const
{
    CRect window;
    GetWindowRect(&window);
    CRect text;
    GetItemRect(hItem, &text, TRUE);
    return CPoint(window.left + text.right, window.top + text.bottom);
}

void CFieldTreeCtrl::ShowMenu(int position, CPoint screenPoint, HTREEITEM hItem)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_TB_FIELD_MENUS))
        return;
    CMenu* pPopup = menu.GetSubMenu(position);
    if (pPopup == NULL)
        return;
    // Only the two field menus have an entry to grey: deleting a field is offered while it has no
    // stored name. The delete entry for values stays enabled, as OnDeleteAttribute handles stored
    // values itself.
    if (position == MENU_PICK_FIELD || position == MENU_TEXT_FIELD) {
        const CField* pField = FieldOf(hItem);
        const UINT id = position == MENU_PICK_FIELD ? ID_TB_FM_DELETE_PICK_FIELD : ID_TB_FM_DELETE_TEXT_FIELD;
        pPopup->EnableMenuItem(id, MF_BYCOMMAND | (pField != NULL && IsNewField(*pField) ? MF_ENABLED : MF_GRAYED));
    }
    // The tree is the owner window, so the chosen command arrives in its own message map.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, this);
}

void CFieldTreeCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    CTreeCtrl::OnRButtonDown(nFlags, point);
    UINT flags = 0;
    HTREEITEM hItem = HitTest(point, &flags);
    // HitTest also returns an item for its indent, its expand button and the space right of the
    // label. Those clicks count as empty space and get the general menu.
    if (hItem != NULL && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) != 0) {
        SelectItem(hItem);
        ShowMenu(MenuFor(hItem), MenuPoint(hItem), hItem);
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    ShowMenu(MENU_FIELDS, screen, NULL);
}

// Handles notifications the tree sends to its parent before the parent sees them. TRUE ends the
// handling here; FALSE, for the codes not listed, lets the parent have them.
BOOL CFieldTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_NOTIFY)
        return CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    switch (pHeader->code) {
    case NM_RCLICK:
        // The menus come from the button itself, not a context-menu request.
        if (pResult != NULL)
            *pResult = 1;
        return TRUE;
    // The nonzero result stops the tree's own reaction to a double click, which would expand or
    // collapse the item.
    case NM_DBLCLK:
        OnDoubleClick();
        if (pResult != NULL)
            *pResult = 1;
        return TRUE;
    case TVN_ENDLABELEDIT:
        OnEndLabelEdit(reinterpret_cast<const NMTVDISPINFOA*>(lParam)->item);
        // The label shows what the handler set, never the typed text itself.
        if (pResult != NULL)
            *pResult = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

void CFieldTreeCtrl::OnDoubleClick()
{
    // The notification carries no mouse position, so it is taken from the last message. The
    // coordinates are signed, since a monitor left of or above the primary one gives negative
    // values.
    DWORD pos = ::GetMessagePos();
    CPoint point(GET_X_LPARAM(pos), GET_Y_LPARAM(pos));
    ScreenToClient(&point);
    HTREEITEM hItem = HitTest(point);
    if (hItem == NULL)
        hItem = GetSelectedItem();
    if (hItem == NULL)
        return;
    SelectItem(hItem);
    EditLabel(hItem);
}

// Ends both renaming and the naming of a new item. Text that is not empty is stored in the field
// or value and shown. Empty text and a cancelled edit, where pszText is NULL, are treated alike: a
// new item is taken out again, an existing one gets its old label back.
void CFieldTreeCtrl::OnEndLabelEdit(const TVITEMA& item)
{
    HTREEITEM hItem = item.hItem;
    CString typed = item.pszText != NULL ? CString(item.pszText) : CString();
    CField* pField = FieldOf(hItem);
    CAttribute* pValue = ValueOf(hItem);
    if (!typed.IsEmpty()) {
        if (pField != NULL) {
            // A name of 40 characters is cut to its first 32, and the cut name is both stored and
            // shown.
            if (typed.GetLength() > kMaxFieldName) {
                typed = typed.Left(kMaxFieldName);
                TermBaseMessage(IDS_TB_FIELD_NAME_TOO_LONG);
            }
            pField->m_strFieldName = typed;
        } else if (pValue != NULL) {
            MbcsToUnicode(GetDefaultAnsiCodePage(), typed, pValue->m_strText);
        }
        SetItemText(hItem, typed);
        m_bNewField = m_bNewValue = FALSE;
        return;
    }
    if (m_bNewField && pField != NULL) {
        // The item goes first, so that no item is left pointing at a removed definition.
        DeleteItem(hItem);
        if (m_pCache != NULL)
            m_pCache->RemoveField(pField);
        m_bNewField = FALSE;
    } else if (m_bNewValue && pValue != NULL) {
        // The parent has to be read while the item still exists; its handle is invalid after
        // DeleteItem.
        HTREEITEM hParent = GetParentItem(hItem);
        DeleteItem(hItem);
        if (auto* pPick = dynamic_cast<CPickField*>(FieldOf(hParent)))
            pPick->RemoveAttribute(pValue);
        m_bNewValue = FALSE;
    } else if (pField != NULL) {
        SetItemText(hItem, pField->m_strFieldName);
    } else if (pValue != NULL) {
        SetItemText(hItem, ValueLabel(*pValue));
    }
}

// Adds an unnamed definition and opens its label for typing. The definition exists before it has a
// name, and OnEndLabelEdit removes it if none is given.
void CFieldTreeCtrl::AddField(int fieldType)
{
    if (m_pCache == NULL)
        return;
    std::unique_ptr<CField> field;
    if (fieldType == FIELD_PICKLIST) {
        field = std::make_unique<CPickField>();
        field->m_nAllowMultiple = 1;
    } else {
        field = std::make_unique<CTextField>();
    }
    field->m_strFieldName.Empty();
    CField* pField = field.get();
    // The cache takes ownership here; pField stays usable because moving the unique_ptr does not
    // move the object.
    m_pCache->AddField(std::move(field));
    HTREEITEM hItem = InsertFieldItem(pField);
    // Set before the edit starts, since OnEndLabelEdit uses it to tell an abandoned new field from
    // a cancelled rename.
    m_bNewField = TRUE;
    SelectItem(hItem);
    EditLabel(hItem);
}

void CFieldTreeCtrl::OnAddTextField()
{
    AddField(FIELD_TEXT);
}

void CFieldTreeCtrl::OnAddPickField()
{
    AddField(FIELD_PICKLIST);
}

void CFieldTreeCtrl::OnAddAttribute()
{
    HTREEITEM hField = GetSelectedItem();
    auto* pPick = dynamic_cast<CPickField*>(FieldOf(hField));
    // This one test covers no selection, a selected value and a text field, since FieldOf or the
    // cast gives NULL for each.
    if (pPick == NULL)
        return;
    auto value = std::make_unique<CAttribute>();
    CAttribute* pValue = value.get();
    HTREEITEM hItem = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, "", IMAGE_VALUE,
                                 IMAGE_VALUE, 0, 0, reinterpret_cast<LPARAM>(pValue), hField, TVI_SORT);
    m_bNewValue = TRUE;
    pPick->m_Attributes.push_back(std::move(value));
    SelectItem(hItem);
    EditLabel(hItem);
}

void CFieldTreeCtrl::OnDeletePickField()
{
    HTREEITEM hField = GetSelectedItem();
    auto* pPick = dynamic_cast<CPickField*>(FieldOf(hField));
    if (pPick == NULL)
        return;
    // The emptied definition stays in the list unwritten; the list is read
    // again after the dialog.
    for (HTREEITEM hChild = GetChildItem(hField); hChild != NULL;) {
        // The next sibling is fetched first because it cannot be reached from a deleted item.
        HTREEITEM hNext = GetNextSiblingItem(hChild);
        // Emptied text marks the value as deleted; the object itself stays in the field's list.
        if (CAttribute* pValue = ValueOf(hChild))
            pValue->m_strText.Empty();
        DeleteItem(hChild);
        hChild = hNext;
    }
    pPick->m_strFieldName.Empty();
    DeleteItem(hField);
}

void CFieldTreeCtrl::OnDeleteTextField()
{
    HTREEITEM hField = GetSelectedItem();
    CField* pField = FieldOf(hField);
    if (pField == NULL || dynamic_cast<CTextField*>(pField) == NULL)
        return;
    // As with pick-list fields, the emptied name marks the deletion and the object stays in the
    // list.
    pField->m_strFieldName.Empty();
    DeleteItem(hField);
}

// Unlike an abandoned new value, which OnEndLabelEdit removes from the field, a deleted value
// stays in the list with empty text.
void CFieldTreeCtrl::OnDeleteAttribute()
{
    HTREEITEM hItem = GetSelectedItem();
    CAttribute* pValue = ValueOf(hItem);
    if (pValue == NULL)
        return;
    // A value without stored text needs no question and no query. Answering anything but Yes
    // leaves value, item and database as they were.
    if (!pValue->m_strStoredText.IsEmpty()) {
        if (AfxMessageBox(TermBaseString(IDS_TB_DELETE_SAVED_ATTRIBUTE), MB_YESNO) != IDYES)
            return;
        CDaoDatabase* pDB = TermBaseGetDatabase();
        const CField* pField = FieldOf(GetParentItem(hItem));
        if (pDB != NULL && pDB->IsOpen() && pField != NULL) {
            // Every use of the value goes now; its own row when the dialog closes.
            CString sql;
            sql.Format("DELETE FROM GDAttributeValues WHERE FieldID = %ld AND ValueID = %ld", pField->m_nFieldID,
                       pValue->m_nValueID);
            try {
                // With dbFailOnError a failing statement raises an exception and its changes are
                // rolled back.
                pDB->Execute(sql, dbFailOnError);
            } catch (CDaoException* e) {
                ReportDaoError(e);
            }
        }
    }
    pValue->m_strText.Empty();
    DeleteItem(hItem);
}
