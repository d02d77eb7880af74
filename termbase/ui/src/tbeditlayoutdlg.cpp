// The Edit Layout dialog.
#include "tbeditlayoutdlg.h"

#include <algorithm>
#include <cstring>

#include "afxui/afxgdi.h"
#include "afxui/afxwin.h"
#include "afxui/commdlg.h"
#include "afxui/menu.h"
#include "language_block_ids.h"
#include "tblayoutctrl.h"
#include "tblayoutlanguage.h"
#include "termbase/tbfields.h"
#include "termbase/tbstrings.h"
#include "termbase/tbstylefont.h"

BEGIN_MESSAGE_MAP(CStyleListBox, CListBox)
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CStyleListBox::OnRButtonDown(UINT nFlags, CPoint point)
{
    // A list box does not move its selection on a right click, so the row is chosen here after the
    // base class has seen the click.
    CListBox::OnRButtonDown(nFlags, point);
    BOOL outside = TRUE;
    // ItemFromPoint names the nearest item even for a point beyond the rows, so only the flag
    // tells a hit. A click below the last row keeps the present selection, and the menu then
    // serves that row.
    const UINT item = ItemFromPoint(point, outside);
    if (!outside)
        SetCurSel(static_cast<int>(item));
    if (GetCurSel() < 0)
        return;
    if (auto* pDlg = dynamic_cast<CEditLayoutDlg*>(GetParent())) {
        // The click arrives in the list's client coordinates, but the popup menu is placed in
        // screen coordinates.
        ClientToScreen(&point);
        pDlg->ShowStyleMenu(point);
    }
}

void EditStyleString(CString& style, int charset, CWnd* pParent)
{
    CStyleFont font;
    font.FromString(style);
    // The character set is replaced before the LOGFONT is filled, so the dialog opens with the
    // caller's set and not the one in the string.
    font.SetCharSet(static_cast<BYTE>(charset));
    const CStyleLogFont& stored = *font.GetLogFont();
    LOGFONT lf{};
    lf.lfHeight = stored.lfHeight;
    lf.lfWidth = stored.lfWidth;
    lf.lfEscapement = stored.lfEscapement;
    lf.lfOrientation = stored.lfOrientation;
    lf.lfWeight = stored.lfWeight;
    lf.lfItalic = stored.lfItalic;
    lf.lfUnderline = stored.lfUnderline;
    lf.lfStrikeOut = stored.lfStrikeOut;
    lf.lfCharSet = stored.lfCharSet;
    lf.lfOutPrecision = stored.lfOutPrecision;
    lf.lfClipPrecision = stored.lfClipPrecision;
    lf.lfQuality = stored.lfQuality;
    lf.lfPitchAndFamily = stored.lfPitchAndFamily;
    // At most one byte less than the array is copied; lf starts zeroed, so the last byte stays the
    // terminator.
    std::strncpy(lf.lfFaceName, stored.lfFaceName, sizeof lf.lfFaceName - 1);
    CFontDialog dlg(&lf, CF_EFFECTS | CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, NULL, pParent);
    dlg.m_cf.rgbColors = font.GetColor();
    if (dlg.DoModal() == IDOK) {
        const LOGFONT& chosen = dlg.m_lf;
        font.SetHeight(chosen.lfHeight);
        font.SetFaceName(chosen.lfFaceName);
        // The style keeps bold as a flag, so the chosen weight is cut at FW_SEMIBOLD (600): 700
        // becomes bold, 500 does not.
        font.SetBold(chosen.lfWeight >= FW_SEMIBOLD);
        font.SetItalic(chosen.lfItalic != 0);
        font.SetColor(dlg.GetColor());
    }
    style = font.ToString();
}

BEGIN_MESSAGE_MAP(CEditLayoutDlg, CDialog)
    ON_BN_CLICKED(IDC_TB_LAYOUT_ADD, OnAdd)
    ON_LBN_DBLCLK(IDC_TB_LAYOUT_AVAILABLE, OnAdd)
    ON_BN_CLICKED(IDC_TB_LAYOUT_REMOVE, OnRemove)
    ON_LBN_DBLCLK(IDC_TB_LAYOUT_SELECTED, OnRemove)
    ON_BN_CLICKED(IDC_TB_LAYOUT_UP, OnMoveUp)
    ON_BN_CLICKED(IDC_TB_LAYOUT_DOWN, OnMoveDown)
    ON_LBN_SELCHANGE(IDC_TB_LAYOUT_AVAILABLE, UpdateButtons)
    ON_LBN_SELCHANGE(IDC_TB_LAYOUT_SELECTED, UpdateButtons)
    ON_COMMAND(ID_TB_EDIT_CAPTION_STYLE, OnEditCaptionStyle)
    ON_COMMAND(ID_TB_EDIT_FIELD_STYLE, OnEditFieldStyle)
    ON_BN_CLICKED(IDC_TB_LAYOUT_TERM_STYLE, OnChangeTermStyle)
END_MESSAGE_MAP()

CEditLayoutDlg::CEditLayoutDlg(CWnd* pParent) : CDialog(IDD_TB_EDIT_LAYOUT, pParent) {}
// The destructor is defined here because the header only declares CLayoutField, and destroying
// m_Added needs the complete type.
CEditLayoutDlg::~CEditLayoutDlg() = default;

// A list box does not work out its own scroll width, so the widest text is measured: widths 80,
// 140 and 95 give an extent of 140, and an empty list gives 0.
void CEditLayoutDlg::FitExtent(CListBox& list)
{
    CDC* pDC = list.GetDC();
    // Text must be measured in the list's own font, since a DC from GetDC does not come with it
    // selected; the old font goes back before the DC is released.
    CFont* pOld = pDC->SelectObject(list.GetFont());
    int widest = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        widest = std::max<int>(widest, pDC->GetTextExtent(text).cx);
    }
    pDC->SelectObject(pOld);
    list.ReleaseDC(pDC);
    list.SetHorizontalExtent(widest);
}

// Splits the field definitions over two lists: those without a layout row go to Available with
// their CField as item data, and the layout's rows go below "Term" with their CLayoutField.
// Without a block or language both lists stay empty. A failed insertion is reported and leaves the
// dialog open with what was added so far.
BOOL CEditLayoutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_Selected.SubclassDlgItem(IDC_TB_LAYOUT_SELECTED, this);
    m_Available.SubclassDlgItem(IDC_TB_LAYOUT_AVAILABLE, this);
    CLayoutLanguage* pLanguage = m_pBlock != nullptr ? m_pBlock->Language() : nullptr;
    if (pLanguage == nullptr)
        return TRUE;
    pLanguage->m_FieldCache.LoadFieldDefs(FALSE, pLanguage->m_pDatabase);
    pLanguage->ResolveFields();
    auto shown = [pLanguage](long fieldID) {
        return std::any_of(pLanguage->m_Layout.begin(), pLanguage->m_Layout.end(),
                           [fieldID](const auto& row) { return row->m_pField->m_nFieldID == fieldID; });
    };
    for (const auto& field : CFieldsDBCache::GetFieldDefs()) {
        if (shown(field->m_nFieldID))
            continue;
        const int row = m_Available.AddString(field->m_strFieldName);
        if (row < 0) {
            TermBaseMessage(IDS_TB_LAYOUT_INIT_FAILED);
            return TRUE;
        }
        // The item data is a plain pointer into the field cache, which keeps ownership; OnAdd
        // casts it back to CField.
        m_Available.SetItemDataPtr(row, field.get());
    }
    if (m_Selected.AddString(TermBaseString(IDS_TB_LAYOUT_TERM_ROW)) < 0) {
        TermBaseMessage(IDS_TB_LAYOUT_INIT_FAILED);
        return TRUE;
    }
    // The null marks "Term" as a row without a layout field; RowField passes it on.
    m_Selected.SetItemDataPtr(0, nullptr);
    for (const auto& row : pLanguage->m_Layout) {
        const CField* pDef = row->m_pField->m_pField;
        // A row without a definition is still listed, with an empty text, because OnOK drops
        // layout rows that are not in this list.
        const int entry = m_Selected.AddString(pDef != nullptr ? pDef->m_strFieldName : CString());
        if (entry < 0) {
            TermBaseMessage(IDS_TB_LAYOUT_INIT_FAILED);
            return TRUE;
        }
        m_Selected.SetItemDataPtr(entry, row.get());
    }
    FitExtent(m_Available);
    FitExtent(m_Selected);
    UpdateButtons();
    return TRUE;
}

// Null means either no selection or the "Term" row, so a caller that must tell them apart has to
// check the row number as well.
CLayoutField* CEditLayoutDlg::RowField(int row) const
{
    return row < 0 ? nullptr : static_cast<CLayoutField*>(m_Selected.GetItemDataPtr(row));
}

void CEditLayoutDlg::UpdateButtons()
{
    auto enable = [this](UINT id, BOOL on) {
        if (CWnd* pButton = GetDlgItem(id))
            pButton->EnableWindow(on);
    };
    // GetCurSel returns -1 without a selection, which turns off all the buttons handled here.
    enable(IDC_TB_LAYOUT_ADD, m_Available.GetCurSel() >= 0);
    const int row = m_Selected.GetCurSel();
    // Nothing moves above "Term", and "Term" itself stays.
    enable(IDC_TB_LAYOUT_REMOVE, row >= 1);
    // With Term, A, B and C, A at row 1 can go down but not up, and C at row 3 can go up but not
    // down.
    enable(IDC_TB_LAYOUT_UP, row > 1);
    enable(IDC_TB_LAYOUT_DOWN, row >= 1 && row < m_Selected.GetCount() - 1);
}

// Builds a complete row for the chosen definition but keeps it in m_Added; the language's layout
// does not see it before OnOK.
void CEditLayoutDlg::OnAdd()
{
    const int row = m_Available.GetCurSel();
    CLayoutLanguage* pLanguage = m_pBlock != nullptr ? m_pBlock->Language() : nullptr;
    if (row < 0 || pLanguage == nullptr)
        return;
    auto* pDef = static_cast<CField*>(m_Available.GetItemDataPtr(row));
    CString name;
    m_Available.GetText(row, name);
    auto field = std::make_unique<CLayoutField>();
    field->m_pField = std::make_unique<CVField>();
    CVField& vf = *field->m_pField;
    vf.m_pField = pDef;
    vf.m_nFieldID = pDef->m_nFieldID;
    vf.m_nLCID = pLanguage->m_nLCID;
    vf.m_pCache = &pLanguage->m_FieldCache;
    vf.m_pDatabase = pLanguage->m_pDatabase;
    vf.SetDefaultStyles(pLanguage->m_nCharSet < 0 ? 0 : pLanguage->m_nCharSet);
    const int entry = m_Selected.AddString(name);
    // The list keeps the raw pointer. Moving the unique_ptr into m_Added on the next line does not
    // change the object's address, so the pointer stays good.
    m_Selected.SetItemDataPtr(entry, field.get());
    m_Added.push_back(std::move(field));
    // Taking the definition out of Available keeps it from being added twice.
    m_Available.DeleteString(static_cast<UINT>(row));
    UpdateButtons();
}

void CEditLayoutDlg::OnRemove()
{
    const int row = m_Selected.GetCurSel();
    CLayoutField* pField = RowField(row);
    CLayoutLanguage* pLanguage = m_pBlock != nullptr ? m_pBlock->Language() : nullptr;
    if (pField == nullptr || pLanguage == nullptr)
        return;
    CVField& vf = *pField->m_pField;
    CString name;
    m_Selected.GetText(row, name);
    // Name and definition go back to Available first, because the erasing further down destroys
    // the row that vf refers to.
    const int entry = m_Available.AddString(name);
    m_Available.SetItemDataPtr(entry, vf.m_pField);
    m_Selected.DeleteString(static_cast<UINT>(row));
    // A stored row goes at once; the language's layout drops the field
    // at once too, so that Cancel cannot leave a field without its row.
    if (!vf.m_strStoredFieldStyle.IsEmpty()) {
        vf.m_nFieldOrder = vf.m_nStoredFieldOrder = -1;
        vf.m_strCaptionStyle.Empty();
        vf.m_strFieldStyle.Empty();
        vf.Save(pLanguage->m_pDatabase);
    }
    // The row is owned either by m_Added or by the language's layout, so both are searched for its
    // address.
    auto owned = [pField](const std::unique_ptr<CLayoutField>& f) { return f.get() == pField; };
    m_Added.erase(std::remove_if(m_Added.begin(), m_Added.end(), owned), m_Added.end());
    auto& layout = pLanguage->m_Layout;
    if (auto it = std::find_if(layout.begin(), layout.end(), owned); it != layout.end()) {
        // The in-place edit may be attached to this row's value text; it has to let go before the
        // row is destroyed.
        m_pBlock->Fields().DeactivateField();
        layout.erase(it);
    }
    UpdateButtons();
}

// A list box cannot move an entry, so it is deleted and inserted again with its data. The target
// counts in the shortened list: moving A from 1 to 2 in Term, A, B leaves Term, B, and inserting
// at 2 gives Term, B, A.
void CEditLayoutDlg::MoveRow(int from, int to)
{
    CString text;
    m_Selected.GetText(from, text);
    void* pData = m_Selected.GetItemDataPtr(from);
    m_Selected.DeleteString(static_cast<UINT>(from));
    m_Selected.InsertString(to, text);
    m_Selected.SetItemDataPtr(to, pData);
    // Deleting the entry lost the selection; restoring it lets repeated clicks carry the same row
    // on. SetCurSel sends no LBN_SELCHANGE, hence the direct UpdateButtons call.
    m_Selected.SetCurSel(to);
    UpdateButtons();
}

void CEditLayoutDlg::OnMoveUp()
{
    const int row = m_Selected.GetCurSel();
    // Row 1 is already directly under "Term", which has to remain at row 0.
    if (row > 1)
        MoveRow(row, row - 1);
}

void CEditLayoutDlg::OnMoveDown()
{
    const int row = m_Selected.GetCurSel();
    if (row >= 1 && row < m_Selected.GetCount() - 1)
        MoveRow(row, row + 1);
}

BOOL CEditLayoutDlg::CanEditCaptionStyle() const
{
    // "Term" has no layout field and therefore no caption style to edit.
    return RowField(m_Selected.GetCurSel()) != nullptr;
}

void CEditLayoutDlg::ShowStyleMenu(CPoint screenPoint)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_TB_STYLE_MENU))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    pPopup->EnableMenuItem(ID_TB_EDIT_CAPTION_STYLE,
                           MF_BYCOMMAND | (CanEditCaptionStyle() ? MF_ENABLED : MF_GRAYED));
    // The chosen command is sent to this dialog, whose message map leads to OnEditCaptionStyle or
    // OnEditFieldStyle.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, this);
}

void CEditLayoutDlg::OnEditCaptionStyle()
{
    CLayoutField* pField = RowField(m_Selected.GetCurSel());
    if (pField == nullptr)
        return;
    // No null check is needed here: entries with a layout field are only made when the block has a
    // language.
    const int charset = m_pBlock->Language()->m_nCharSet;
    EditStyleString(pField->m_pField->m_strCaptionStyle, charset < 0 ? 0 : charset, this);
}

void CEditLayoutDlg::OnEditFieldStyle()
{
    const int row = m_Selected.GetCurSel();
    CLayoutLanguage* pLanguage = m_pBlock != nullptr ? m_pBlock->Language() : nullptr;
    if (row < 0 || pLanguage == nullptr)
        return;
    CLayoutField* pField = RowField(row);
    // RowField gives null for "Term", and the term's own style is edited instead; the check above
    // has already ruled out an empty selection.
    CVField* pStyle = pField != nullptr ? pField->m_pField.get() : pLanguage->m_pTermStyle.get();
    if (pStyle != nullptr)
        EditStyleString(pStyle->m_strFieldStyle, pLanguage->m_nCharSet < 0 ? 0 : pLanguage->m_nCharSet, this);
}

void CEditLayoutDlg::OnChangeTermStyle()
{
    // The button works on whichever row is selected, just as the menu command does.
    OnEditFieldStyle();
}

void CEditLayoutDlg::OnOK()
{
    CLayoutLanguage* pLanguage = m_pBlock != nullptr ? m_pBlock->Language() : nullptr;
    if (pLanguage == nullptr) {
        EndDialog(IDOK);
        return;
    }
    // The edit is detached before the rows change owner, because rows left out of the list are
    // destroyed below.
    m_pBlock->Fields().DeactivateField();
    pLanguage->ResolveFields();
    // The new layout in list order; the rows keep their own objects.
    std::vector<std::unique_ptr<CLayoutField>> pool = std::move(pLanguage->m_Layout);
    // The pool now owns the old and the added rows. Those the list names move back to the layout;
    // the rest are destroyed with the pool on return.
    for (auto& added : m_Added)
        pool.push_back(std::move(added));
    m_Added.clear();
    pLanguage->m_Layout.clear();
    long order = 1;
    // Row 0 is "Term" and takes no order number: Term, B, A gives B order 1 and A order 2.
    for (int row = 1; row < m_Selected.GetCount(); ++row) {
        CLayoutField* pField = RowField(row);
        auto it = std::find_if(pool.begin(), pool.end(), [pField](const auto& f) { return f.get() == pField; });
        if (it == pool.end())
            continue;
        CVField& vf = *(*it)->m_pField;
        if (vf.m_pField != nullptr)
            vf.m_strCaption = CUString(static_cast<LPCSTR>(vf.m_pField->m_strFieldName));
        vf.m_nFieldOrder = order++;
        pLanguage->m_Layout.push_back(std::move(*it));
    }
    // A changed style string is a style of its own in the language's cache.
    pLanguage->RefreshFieldTexts();
    // Saving comes last, when each kept row has its new order number.
    pLanguage->SaveFieldLayout(pLanguage->m_pDatabase);
    EndDialog(IDOK);
}
