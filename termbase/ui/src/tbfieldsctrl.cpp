// The fields container: laying out and drawing the field rows, moving the
// in-place edit between values, and the value picker for pick lists.
#include "tbfieldsctrl.h"

#include <algorithm>

#include "afxui/afxgdi.h"
#include "afxui/wingdi.h"
#include "language_block_ids.h"
#include "tbattributedlg.h"
#include "tblayoutctrl.h"
#include "tblayoutlanguage.h"
#include "termbase/tbfields.h"
#include "termbase/tbtext.h"

namespace {

// The gap under a row: 3 pixels, or the value's line height when smaller.
int RowGap(int lineHeight)
{
    // A line height of 2 gives a gap of 2, while 14 gives 3; a negative height also gives 3.
    return lineHeight < 3 && lineHeight >= 0 ? lineHeight : 3;
}

bool IsPickList(CLayoutLanguage& language, const CLayoutField& row)
{
    // The type comes from the language's field cache by ID; a field the cache does not know counts
    // as no pick list.
    const CField* pDef = language.m_FieldCache.GetField(row.m_pField->m_nFieldID);
    return pDef != nullptr && pDef->m_nFieldType == FIELD_PICKLIST;
}

} // namespace

BEGIN_MESSAGE_MAP(CFieldEditCtrl, CUEditCtrl)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

bool CaretOnFirstLine(const CUEditCtrl& edit)
{
    const CUniscribeText* pText = edit.GetRenderer();
    // With no text, or a single line, the caret is on the first and the last line at once, so Up
    // and Down both leave the value.
    return pText == nullptr || pText->GetLines().size() <= 1 || edit.GetCaretPoint().y < pText->GetLineHeight();
}

bool CaretOnLastLine(const CUEditCtrl& edit)
{
    const CUniscribeText* pText = edit.GetRenderer();
    if (pText == nullptr || pText->GetLines().size() <= 1)
        return true;
    // Lines can differ in position after wrapping, so the top of the last line is the limit and
    // not a multiple of the line height.
    return edit.GetCaretPoint().y >= pText->GetLines().back()->m_Rect.top;
}

// Compares the text height with the one taken before the keystroke. If a value wraps from 20 to 40
// pixels, the container moves the rows below by 20; an unchanged height costs nothing.
void CFieldEditCtrl::ReportHeight(int before)
{
    const CUniscribeText* pText = GetRenderer();
    if (m_pContainer != nullptr && pText != nullptr && pText->GetHeight() != before)
        m_pContainer->ShiftRows(pText->GetHeight() - before);
}

void CFieldEditCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // These four codes go on to the edit control even in a pick-list value; other characters open
    // the picker there.
    const bool control = nChar == 8 || nChar == 9 || nChar == 13 || nChar == 27;
    const CUniscribeText* pText = GetRenderer();
    // The height must be read before the base class changes the text, or ReportHeight would have
    // nothing to compare with.
    const int before = pText != nullptr ? pText->GetHeight() : 0;
    if (!control && m_pContainer != nullptr && m_pContainer->ActiveIsPickList()) {
        m_pContainer->PickValues(this);
        return;
    }
    CUEditCtrl::OnChar(nChar, nRepCnt, nFlags);
    ReportHeight(before);
    // The block may have grown under the caret: the view follows it.
    ScrollCaretIntoView();
}

void CFieldEditCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The high bit of GetKeyState tells that the key is down.
    const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (m_pContainer != nullptr && control && nChar == 'V' && m_pContainer->ActiveIsPickList()) {
        // Pasting into a pick-list value chooses from its list instead.
        m_pContainer->PickValues(this);
        // Returning here keeps the base class from handling the paste itself.
        return;
    }
    if (m_pContainer != nullptr) {
        const CPoint caret = GetCaretPoint();
        // Return leaves the value from any line. Down and Tab do so only from the last line;
        // elsewhere they go to the base class.
        if (nChar == VK_RETURN || ((nChar == VK_DOWN || (nChar == VK_TAB && !shift)) && CaretOnLastLine(*this))) {
            // By the time this call returns the edit may be attached to another row, so the key
            // must not reach the base class as well.
            m_pContainer->GoToNextField(this, caret.x, caret.y);
            return;
        }
        if ((nChar == VK_UP || (nChar == VK_TAB && shift)) && CaretOnFirstLine(*this)) {
            m_pContainer->GoToPreviousField(this, caret.x, caret.y);
            return;
        }
    }
    const CUniscribeText* pText = GetRenderer();
    const int before = pText != nullptr ? pText->GetHeight() : 0;
    CUEditCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    ReportHeight(before);
    // The block may have grown under the caret: the view follows it.
    ScrollCaretIntoView();
}

BEGIN_MESSAGE_MAP(CFieldsContainerCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CFieldsContainerCtrl::CFieldsContainerCtrl() { m_Edit.m_pContainer = this; }
CFieldsContainerCtrl::~CFieldsContainerCtrl() = default;

BOOL CFieldsContainerCtrl::Create(CWnd* pParent, const RECT& rect, UINT nID)
{
    LPCSTR windowClass = AfxRegisterWndClass(CS_SAVEBITS | CS_DBLCLKS, nullptr,
                                             ::GetSysColorBrush(COLOR_WINDOW));
    if (!CWnd::CreateEx(0, windowClass, "FieldsCtrl", WS_CHILD, rect, pParent, nID))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    // The edit is created without WS_VISIBLE and stays hidden until a row is activated and
    // PlaceEdit shows it.
    return m_Edit.Create(WS_CHILD, client, this, IDC_TB_FIELDS_EDIT);
}

// The rows belong to the language, not to this window; null means there is no block or no
// language. The pointer is fetched afresh on each use, because the block can change.
std::vector<std::unique_ptr<CLayoutField>>* CFieldsContainerCtrl::Rows() const
{
    if (m_pBlock == nullptr || m_pBlock->Language() == nullptr)
        return nullptr;
    return &m_pBlock->Language()->m_Layout;
}

BOOL CFieldsContainerCtrl::ActiveIsPickList() const
{
    const auto* rows = Rows();
    return rows != nullptr && m_nActive >= 0 && m_nActive < static_cast<int>(rows->size()) &&
           IsPickList(*m_pBlock->Language(), *(*rows)[static_cast<size_t>(m_nActive)]);
}

int CFieldsContainerCtrl::RowCount() const
{
    const auto* rows = Rows();
    return rows != nullptr ? static_cast<int>(rows->size()) : 0;
}

CRect CFieldsContainerCtrl::CaptionRect(int row) const
{
    // A row that has not been laid out gives an empty rectangle, not an error.
    return row >= 0 && row < static_cast<int>(m_Rects.size()) ? m_Rects[static_cast<size_t>(row)].caption : CRect();
}

CRect CFieldsContainerCtrl::ValueRect(int row) const
{
    return row >= 0 && row < static_cast<int>(m_Rects.size()) ? m_Rects[static_cast<size_t>(row)].value : CRect();
}

void CFieldsContainerCtrl::AttachBlock(CLayoutCtrl* pBlock)
{
    // The active index refers to the old rows. It is dropped before the block changes, or when the
    // row count no longer matches the last layout.
    if (m_pBlock != pBlock || static_cast<int>(m_Rects.size()) != RowCount())
        DeactivateField();
    m_pBlock = pBlock;
    CLayoutLanguage* pLanguage = pBlock != nullptr ? pBlock->Language() : nullptr;
    if (pLanguage == nullptr)
        return;
    // Captions keep their flush-right alignment whatever the language.
    for (const auto& row : pLanguage->m_Layout)
        row->m_Value.SetCodePage(pLanguage->m_nCodePage, pLanguage->m_nCharSet);
}

void CFieldsContainerCtrl::DeactivateField()
{
    if (m_nActive >= 0 && m_Edit.m_hWnd != NULL) {
        m_Edit.ShowWindow(SW_HIDE);
        // The edit must not keep a pointer to a value text whose row may be destroyed next; the
        // layout dialog relies on this before it erases rows.
        m_Edit.AttachLayout(0, nullptr, nullptr);
        m_Edit.ResetPositions();
    }
    m_nActive = -1;
}

// Stacks the rows from the top, fills m_Rects and returns the total height. It puts each text's
// rectangle in container coordinates, the active value's too, so PlaceEdit has to follow to set
// that one back to the edit's origin.
int CFieldsContainerCtrl::LayoutRows(CDC* pDC, int width)
{
    auto* rows = Rows();
    m_Rects.assign(rows != nullptr ? rows->size() : 0, RowRects{});
    if (rows == nullptr)
        return 0;
    CRect client;
    GetClientRect(&client);
    pDC->SetBkMode(OPAQUE);
    int y = 0;
    for (size_t i = 0; i < rows->size(); ++i) {
        CLayoutField& row = *(*rows)[i];
        CRect caption(20, y, kCaptionWidth - 20, client.bottom);
        CRect value(kCaptionWidth, y, width, client.bottom);
        row.m_Caption.MeasureLineHeight(pDC);
        row.m_Value.MeasureLineHeight(pDC);
        // Caption and value share the baseline of their first lines.
        const int diff = row.m_Value.GetLineHeight() - row.m_Caption.GetLineHeight();
        if (diff > 0)
            caption.top += diff;
        else
            value.top -= diff;
        row.m_Caption.SetRect(caption);
        row.m_Value.SetRect(value);
        row.m_Caption.DeleteLines();
        row.m_Caption.Layout(pDC);
        row.m_Value.DeleteLines();
        row.m_Value.Layout(pDC);
        // An empty text still takes one line, so its row stays visible and can be clicked.
        const int captionHeight = std::max(row.m_Caption.GetHeight(), row.m_Caption.GetLineHeight());
        const int valueHeight = std::max(row.m_Value.GetHeight(), row.m_Value.GetLineHeight());
        caption.bottom = caption.top + captionHeight;
        value.bottom = value.top + valueHeight;
        m_Rects[i] = RowRects{caption, value};
        // The taller side sets the row height. With a caption from 6 to 20 and a value from 0 to
        // 20, the height is 20, and a gap of 3 starts the next row at 23.
        const int height = std::max(caption.bottom, value.bottom) - y;
        y += height + RowGap(row.m_Value.GetLineHeight());
    }
    return y;
}

void CFieldsContainerCtrl::FitToContent()
{
    if (m_hWnd == NULL || RowCount() == 0)
        return;
    CRect client;
    GetClientRect(&client);
    CDC* pDC = GetDC();
    // The values end 10 pixels short of the right edge: a client width of 400 is laid out at 390.
    const int height = LayoutRows(pDC, client.Width() - 10);
    ReleaseDC(pDC);
    // The window has no border, so its client size can be used as its window size.
    SetWindowPos(NULL, 0, 0, client.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    PlaceEdit();
}

// Measures for a given width without resizing the window, but the layout it makes replaces m_Rects
// and the lines of the texts.
int CFieldsContainerCtrl::CalcHeight(int width)
{
    if (m_hWnd == NULL)
        return 0;
    CDC* pDC = GetDC();
    const int height = LayoutRows(pDC, width);
    ReleaseDC(pDC);
    // The active value has just been broken into new lines, so the edit drops the positions it
    // held for the old ones.
    if (m_nActive >= 0)
        m_Edit.ResetPositions();
    PlaceEdit();
    return height;
}

// The edit control shows the attached value at its own origin.
void CFieldsContainerCtrl::PlaceEdit()
{
    auto* rows = Rows();
    // An index beyond the rows is cleared here, so that later calls find no active row.
    if (m_nActive < 0 || rows == nullptr || m_nActive >= static_cast<int>(rows->size())) {
        m_nActive = -1;
        return;
    }
    const CRect value = m_Rects[static_cast<size_t>(m_nActive)].value;
    CUniscribeText& text = (*rows)[static_cast<size_t>(m_nActive)]->m_Value;
    // This is why the active value's rectangle differs from its entry in m_Rects: a value at (120,
    // 46) has its text at (0, 0) inside the edit.
    text.SetRect(CRect(0, 0, value.Width(), value.Height()));
    m_Edit.SetWindowPos(NULL, value.left, value.top, value.Width(), value.Height(),
                        SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOREDRAW);
}

// OnPaint fills the whole client area itself; erasing first would only flicker.
BOOL CFieldsContainerCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CFieldsContainerCtrl::PaintValue(CDC* pDC, int row)
{
    auto* rows = Rows();
    CUniscribeText& text = (*rows)[static_cast<size_t>(row)]->m_Value;
    const CRect value = m_Rects[static_cast<size_t>(row)].value;
    // The text may still hold edit coordinates from when it was active, so it is drawn at the
    // place m_Rects gives, and its own rectangle is then put back.
    const RECT saved = text.GetRect();
    text.SetRect(CRect(value.left, value.top, value.right, value.top + text.GetHeight()));
    text.SelectVariant(nullptr, static_cast<DWORD>(-1));
    pDC->FillSolidRect(&value, ::GetSysColor(COLOR_WINDOW));
    text.Paint(pDC, nullptr, FALSE, -1, TRUE);
    text.SetRect(saved);
}

void CFieldsContainerCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    auto* rows = Rows();
    // Rows were added or removed since the last layout: only the background is painted until the
    // rows are laid out again.
    if (rows == nullptr || m_Rects.size() != rows->size())
        return;
    dc.SetBkMode(OPAQUE);
    for (size_t i = 0; i < rows->size(); ++i) {
        CUniscribeText& caption = (*rows)[i]->m_Caption;
        caption.SelectVariant(nullptr, static_cast<DWORD>(-1));
        caption.Paint(&dc, nullptr, FALSE, -1, FALSE);
        // The value under the edit control is the edit control's to draw.
        if (static_cast<int>(i) != m_nActive)
            PaintValue(&dc, static_cast<int>(i));
    }
    // The container has no WS_CLIPCHILDREN style, so the fill above also covers the edit, which
    // must be redrawn on top.
    if (m_nActive >= 0)
        m_Edit.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CFieldsContainerCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    for (size_t i = 0; i < m_Rects.size(); ++i) {
        CRect both;
        // The union makes a click on the caption, or between caption and value, activate the row
        // too. The gap between rows belongs to neither row.
        both.UnionRect(&m_Rects[i].caption, &m_Rects[i].value);
        if (both.PtInRect(point)) {
            ActivateRow(static_cast<int>(i), point, nFlags);
            return;
        }
    }
}

// The value under the mouse sets the cursor: the hand over its links.
void CFieldsContainerCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    auto* rows = Rows();
    if (rows == nullptr || m_Rects.size() != rows->size())
        return;
    for (size_t i = 0; i < m_Rects.size(); ++i) {
        const CRect value = m_Rects[i].value;
        if (!value.PtInRect(point))
            continue;
        CUniscribeText& text = (*rows)[i]->m_Value;
        // The rectangle is changed only for the hit test, because the active value's text must go
        // back to the edit's coordinates.
        const RECT saved = text.GetRect();
        text.SetRect(CRect(value.left, value.top, value.right, value.top + text.GetHeight()));
        text.UpdateCursor(point.x, point.y);
        text.SetRect(saved);
    }
}

// Moves the single edit control to a row: detach from old positions, attach the new text, place
// and show the window, then replay the click inside it. Mouse clicks and the keyboard moves
// between fields both arrive here through OnLButtonDown.
void CFieldsContainerCtrl::ActivateRow(int row, CPoint point, UINT nFlags)
{
    auto* rows = Rows();
    if (rows == nullptr || row >= static_cast<int>(rows->size()))
        return;
    const int previous = m_nActive;
    m_Edit.ResetPositions();
    CLayoutField& field = *(*rows)[static_cast<size_t>(row)];
    m_Edit.AttachLayout(static_cast<DWORD>(row), &field.m_Value, this);
    // Pick-list values are not typed; OnChar and OnKeyDown open the picker for them.
    m_Edit.SetEditable(!IsPickList(*m_pBlock->Language(), field));
    // PlaceEdit reads m_nActive, so the index must be set before the call.
    m_nActive = row;
    PlaceEdit();
    m_Edit.ShowWindow(SW_SHOW);
    m_Edit.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The edit has left the previous value, which the container now has to draw itself.
    if (previous >= 0 && previous != row && previous < static_cast<int>(rows->size())) {
        CClientDC dc(this);
        PaintValue(&dc, previous);
    }
    // The edit control places its caret where the click was.
    CPoint inEdit = point;
    MapWindowPoints(&m_Edit, &inEdit, 1);
    const CRect value = m_Rects[static_cast<size_t>(row)].value;
    // A click on the caption lies left of the edit or beside its height. For a value 20 pixels
    // high, y is kept within 0 to 19, and a negative x becomes 0.
    inEdit.y = std::clamp<int>(inEdit.y, 0, std::max(0, value.Height() - 1));
    inEdit.x = std::max<int>(0, inEdit.x);
    m_bClickForwarded = TRUE;
    m_Edit.SendMessage(WM_LBUTTONDOWN, kProgramClick, MAKELPARAM(inEdit.x, inEdit.y));
    // The program's own marker is not passed on with the button release; 0 takes its place.
    m_Edit.SendMessage(WM_LBUTTONUP, nFlags == kProgramClick ? 0 : nFlags, MAKELPARAM(inEdit.x, inEdit.y));
    m_bClickForwarded = FALSE;
}

void CFieldsContainerCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    if (m_bClickForwarded) {
        m_bClickForwarded = FALSE;
        CPoint inEdit = point;
        MapWindowPoints(&m_Edit, &inEdit, 1);
        m_Edit.SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(inEdit.x, inEdit.y));
    }
}

// Adjusts the stored layout after the active value changed its height, without laying out the rows
// again. A delta of 20 moves a row from 23 to 43, makes the edit and the container 20 higher, and
// then lets the block rearrange its children.
void CFieldsContainerCtrl::ShiftRows(int delta)
{
    if (m_nActive < 0 || delta == 0)
        return;
    // The rows below the edited value move with it; the container grows or
    // shrinks by the same amount.
    auto* rows = Rows();
    for (size_t i = static_cast<size_t>(m_nActive) + 1; i < m_Rects.size(); ++i) {
        m_Rects[i].caption.OffsetRect(0, delta);
        m_Rects[i].value.OffsetRect(0, delta);
        // The texts are drawn where their own rectangles say.
        if (rows != nullptr && i < rows->size()) {
            (*rows)[i]->m_Caption.SetRect(m_Rects[i].caption);
            (*rows)[i]->m_Value.SetRect(m_Rects[i].value);
        }
    }
    // Only the bottom moves: the active value keeps its top, and its text keeps the edit's
    // coordinates.
    m_Rects[static_cast<size_t>(m_nActive)].value.bottom += delta;
    const CRect value = m_Rects[static_cast<size_t>(m_nActive)].value;
    m_Edit.SetWindowPos(NULL, 0, 0, value.Width(), value.Height(), SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    GetClientRect(&client);
    SetWindowPos(NULL, 0, 0, client.Width(), client.Height() + delta, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    Invalidate();
    // The block comes last, when the container already has its new size.
    if (m_pBlock != nullptr)
        m_pBlock->PositionChildren(this, TRUE);
}

void CFieldsContainerCtrl::GoToNextField(CWnd* pEdit, int caretX, int)
{
    if (pEdit != &m_Edit || RowCount() == 0 || m_nActive < 0)
        return;
    if (m_nActive + 1 < RowCount()) {
        const CRect next = m_Rects[static_cast<size_t>(m_nActive) + 1].value;
        // The caret is given in the edit's coordinates and the click below needs the container's;
        // keeping x leaves the caret in about the same column.
        CPoint point(caretX, 0);
        m_Edit.MapWindowPoints(this, &point, 1);
        // Moving is done as a click one pixel below the top of the next value, so it takes the
        // same path as the mouse. kProgramClick marks it as the program's own.
        SendMessage(WM_LBUTTONDOWN, kProgramClick, MAKELPARAM(point.x, next.top + 1));
        return;
    }
    // After the last field the block decides where the focus goes.
    if (m_pBlock != nullptr)
        m_pBlock->FocusNextBlock();
}

void CFieldsContainerCtrl::GoToPreviousField(CWnd* pEdit, int caretX, int)
{
    if (pEdit != &m_Edit || RowCount() == 0 || m_nActive < 0)
        return;
    if (m_nActive > 0) {
        const CRect previous = m_Rects[static_cast<size_t>(m_nActive) - 1].value;
        CPoint point(caretX, 0);
        m_Edit.MapWindowPoints(this, &point, 1);
        SendMessage(WM_LBUTTONDOWN, kProgramClick, MAKELPARAM(point.x, previous.top + 1));
        m_Edit.SetFocus();
        return;
    }
    // Above the first field comes the term itself.
    if (m_pBlock != nullptr)
        m_pBlock->FocusTerm();
}

void CFieldsContainerCtrl::PickValues(CWnd* pEdit)
{
    auto* rows = Rows();
    if (pEdit != &m_Edit || rows == nullptr || m_nActive < 0 || m_pBlock == nullptr)
        return;
    CLayoutField& row = *(*rows)[static_cast<size_t>(m_nActive)];
    auto* pField = dynamic_cast<CPickField*>(m_pBlock->Language()->m_FieldCache.GetField(row.m_pField->m_nFieldID));
    auto* pValue = dynamic_cast<CAttrFieldVal*>(row.m_pField->m_pValue);
    // A field of another type, or a row without a value record, fails the casts and opens no
    // picker.
    if (pField == nullptr || pValue == nullptr)
        return;
    CAttributeValueDlg picker(this);
    picker.Init(pField, pValue);
    if (picker.DoModal() == IDOK) {
        CUString text;
        pValue->GetText(text);
        // The edit changes this same text object, so the old height must be kept before the text
        // is replaced.
        const int before = row.m_Value.GetHeight();
        m_Edit.SelectAll();
        m_Edit.DeleteSelection();
        // The record's text is tagged: the edit control takes characters.
        m_Edit.InsertText(EscapeEntities(text, FALSE, 0));
        // The row keeps the tagged text as the record gave it, not the escaped form put in the
        // edit.
        row.m_pField->m_strValueText = text;
        // This change did not come through OnChar or OnKeyDown, so no ReportHeight call moves the
        // rows below.
        if (row.m_Value.GetHeight() != before)
            ShiftRows(row.m_Value.GetHeight() - before);
    }
    // The dialog took the focus; it returns to the value after Cancel as well as after OK.
    m_Edit.SetFocus();
}
