// The edit control's window: loading and laying out its text, painting, the
// caret, the keyboard and the mouse.
#include "termbase/ui/ueditctrl.h"

#include "afxui/afxgdi.h"
#include "afxui/wingdi.h"
#include "controls_ids.h"
#include "imm/imm.h"
#include "termbase/tbstylefont.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CUEditCtrl, CWnd)

BEGIN_MESSAGE_MAP(CUEditCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_CHAR()
    ON_WM_GETDLGCODE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_COMMAND(ID_TB_UEDIT_CUT, OnEditCut)
    ON_COMMAND(ID_TB_UEDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_TB_UEDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_TB_UEDIT_DELETE, OnEditDelete)
    ON_COMMAND(ID_TB_UEDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_TB_UEDIT_SELECT_ALL, OnEditSelectAll)
    ON_WM_CREATE()
    ON_MESSAGE(WM_IME_SETCONTEXT, OnImeSetContext)
    ON_MESSAGE(WM_INPUTLANGCHANGE, OnInputLangChange)
    ON_MESSAGE(WM_IME_STARTCOMPOSITION, OnImeStartComposition)
    ON_MESSAGE(WM_IME_COMPOSITION, OnImeComposition)
    ON_MESSAGE(WM_IME_ENDCOMPOSITION, OnImeEndComposition)
    ON_MESSAGE(WM_IME_NOTIFY, OnImeNotify)
END_MESSAGE_MAP()

namespace {

// The high bit tells whether the key is held down; the low bit is only its toggle state.
bool ShiftDown() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool ControlDown() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// With Shift these keys extend the selection in OnKeyDown, and without it they drop the selection.
bool IsNavigationKey(UINT key)
{
    return key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || key == VK_LEFT || key == VK_UP
           || key == VK_RIGHT || key == VK_DOWN;
}

} // namespace

CUEditCtrl::CUEditCtrl() = default;
CUEditCtrl::~CUEditCtrl() = default;

BOOL CUEditCtrl::Create(DWORD style, const RECT& rect, CWnd* pParent, UINT id)
{
    // CS_DBLCLKS is what makes Windows send the double-click message that OnLButtonDblClk handles.
    // The two redraw styles repaint the whole window when its size changes.
    LPCSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr,
                                             ::GetSysColorBrush(COLOR_WINDOW));
    return CWnd::CreateEx(0, windowClass, "", style, rect, pParent, id);
}

// Returns the attached text, or creates one of its own on first use. m_pText is what the other
// methods work with; m_OwnedText only holds the lifetime and stays empty while a text from outside
// is attached.
CUniscribeText& CUEditCtrl::Renderer()
{
    if (m_pText == nullptr) {
        m_OwnedText = std::make_unique<CUniscribeText>();
        m_pText = m_OwnedText.get();
    }
    return *m_pText;
}

void CUEditCtrl::SetText(const CUString& tagged, long lcid)
{
    // A composition belongs to the text it was typed into.
    m_CompStart = m_CompEnd = 0;
    m_CompMarks.clear();
    m_MarksDrawn = nullptr;
    // Drops a pending partial repaint: its line numbers belong to the old layout, and the new text
    // needs a full paint.
    m_Repaint = RepaintRange{};
    CUniscribeText& text = Renderer();
    text.SetText(tagged, lcid);
    RECT client{};
    GetClientRect(&client);
    // The rectangle is set before Layout, so that the lines are built for the current client area.
    text.SetRect(client);
    CDC* pDC = GetDC();
    text.Layout(pDC);
    ReleaseDC(pDC);
    Invalidate();
}

CUString CUEditCtrl::GetTaggedText(long lcid) const
{
    // Asking for the text does not create a renderer; a control without one gives an empty string.
    return m_pText != nullptr ? m_pText->GetTaggedText(lcid) : CUString();
}

CUString CUEditCtrl::GetPlainText(long lcid) const
{
    return m_pText != nullptr ? m_pText->GetPlainText(lcid) : CUString();
}

// Switches to a text owned by the caller, which has to outlive its use here. The control's own
// text is destroyed. With null, the next call of Renderer builds a new one. Caret and selection
// keep their old positions until ResetPositions clears them.
void CUEditCtrl::AttachLayout(DWORD cookie, CUniscribeText* pText, CWnd* pNotify)
{
    m_OwnedText.reset();
    m_pText = pText;
    m_Cookie = cookie;
    m_pNotify = pNotify;
}

// Lays the text out again at the given width and returns the bottom of its rectangle, which equals
// the height only if the top is 0. The old lines are deleted first because they were broken for
// another width.
int CUEditCtrl::LayoutToWidth(int width)
{
    CUniscribeText& text = Renderer();
    RECT rect = text.GetRect();
    rect.right = rect.left + width;
    text.SetRect(rect);
    text.DeleteLines();
    CDC* pDC = GetDC();
    text.Layout(pDC);
    ReleaseDC(pDC);
    return text.GetRect().bottom;
}

void CUEditCtrl::SetCodePage(int codePage, int charSet)
{
    if (m_pText != nullptr)
        m_pText->SetCodePage(codePage, charSet);
}

// A null run means that there is no position. The offsets can stay, since the code tests the run
// before it uses them.
void CUEditCtrl::ResetPositions()
{
    m_Caret.run = nullptr;
    m_Anchor.run = nullptr;
    m_ActiveEnd.run = nullptr;
}

// Works out the caret's place from its run and offset, and shows the caret if the control has the
// focus. With trailing set, the caret sits at the far edge of the character before it, which keeps
// it at the end of a wrapped line instead of the start of the next one.
void CUEditCtrl::UpdateCaret(BOOL trailing)
{
    m_Trailing = trailing;
    if (m_pText == nullptr || m_Caret.run == nullptr)
        return;
    CScriptItem* item = nullptr;
    int offset = 0;
    // For offset 5 with trailing set, character 4 is looked up and its trailing edge is used
    // below.
    const int index = trailing && m_Caret.offset > 0 ? m_Caret.offset - 1 : m_Caret.offset;
    if (m_pText->FindItem(m_Caret.run, index, item, offset) == nullptr || item == nullptr)
        return;
    int x = 0;
    // An empty item has no glyphs to measure. GetCaretPoint already includes the left edge, so it
    // is taken off here and added again below.
    if (item->m_Count == 0) {
        x = item->GetCaretPoint(0, FALSE).x - item->m_Rect.left;
    } else if (item->m_GlyphCount > 0 && offset < item->m_Count) {
        ScriptCPtoX(offset, trailing && m_Caret.offset > 0, item->m_Count, item->m_GlyphCount,
                    item->m_Clusters.data(), item->m_VisAttrs.data(), item->m_Advances.data(), &item->m_Analysis, &x);
    } else {
        x = item->IsRightToLeft() ? 0 : item->m_Width;
    }
    RECT client{};
    GetClientRect(&client);
    const RECT& origin = m_pText->GetRect();
    int left = origin.left + item->m_Rect.left + x;
    // Keeps the caret visible at either edge: the result lies between 1 and the client width minus
    // 1, with the left limit applied first.
    if (left < 1)
        left = 1;
    if (left >= client.right)
        left = client.right - 1;
    // Stored even without the focus, because the Up, Down and Tab keys start from this point.
    m_CaretPoint = CPoint(left, origin.top + item->m_Rect.top);
    if (m_Focused) {
        // Creating a caret replaces the previous one and leaves the new one hidden, so ShowCaret
        // has to follow. The height is at least 1 even before a line height is known.
        CreateSolidCaret(2, std::max(1, m_pText->GetLineHeight()));
        SetCaretPos(m_CaretPoint);
        if (!m_CaretHidden)
            ShowCaret();
        PositionCompositionWindow();
    }
}

// Finds the character under a client point and puts the caret before it. The point is first moved
// into the text's coordinates, then the line is chosen by y and the item by x. The keyboard flag
// marks calls made for vertical moves, which are treated differently past the end of a line.
void CUEditCtrl::PlaceCaretAt(int x, int y, BOOL keyboard)
{
    if (m_pText == nullptr || m_pText->GetLines().empty())
        return;
    // Placing the caret ends a composition; what was composed stays as text.
    CancelComposition();
    const RECT& origin = m_pText->GetRect();
    x -= origin.left;
    // A point above the text counts as its top edge.
    y = std::max(0, y - origin.top);
    for (const std::unique_ptr<CTextLine>& line : m_pText->GetLines()) {
        if (!(line->m_Rect.top <= y && y < line->m_Rect.bottom))
            continue;
        BOOL outside = FALSE;
        if (x < line->m_Rect.left || x >= line->m_Rect.right) {
            // A point beside the line is pulled onto it. With a left-aligned line from 0 to 200, x
            // = 250 becomes 199 and is remembered as past the end.
            const BOOL pastEnd = m_pText->GetAlignment() == kAlignRight ? x < line->m_Rect.left
                                                                         : x >= line->m_Rect.right;
            x = m_pText->GetAlignment() == kAlignRight ? line->m_Rect.left : line->m_Rect.right - 1;
            if (x < line->m_Rect.left)
                x = line->m_Rect.left;
            outside = pastEnd;
        }
        for (const std::unique_ptr<CScriptItem>& item : line->m_Items) {
            // An empty item takes the caret only if it is alone on its line; next to others, it is
            // skipped and a neighbour is used.
            if (item->m_Count == 0) {
                if (line->m_Items.size() != 1)
                    continue;
                m_Caret = CUEditPos{item->m_RunPos, item->m_Start};
                UpdateCaret();
                return;
            }
            if (x < item->m_Rect.left || x >= item->m_Rect.right)
                continue;
            int cp = 0;
            int trailing = 0;
            ScriptXtoCP(x - item->m_Rect.left, item->m_Count, item->m_GlyphCount, item->m_Clusters.data(),
                        item->m_VisAttrs.data(), item->m_Advances.data(), &item->m_Analysis, &cp, &trailing);
            // The pulled-in point hits the last character, so a click past the end needs one step
            // more to land behind it. In a line of four characters, 3 becomes 4.
            if (outside && !keyboard && m_pText->GetAlignment() != kAlignRight)
                cp++;
            // An offset equal to the count is valid: it is the place after the item's last
            // character.
            cp = std::clamp(cp, 0, item->m_Count);
            m_Caret = CUEditPos{item->m_RunPos, item->m_Start + cp};
            UpdateCaret();
            return;
        }
    }
    m_Caret = CUEditPos{m_pText->GetRuns().GetHeadPosition(), 0};
}

// Paints either the whole client area or just the lines of the last edit, then the composition,
// the prompt and the caret. The order matters, since selection, composition and prompt are drawn
// over the finished text.
void CUEditCtrl::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    if (m_pText == nullptr) {
        dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
        return;
    }
    // The caret is removed before its background is repainted; UpdateCaret creates it again at the
    // end.
    if (m_Focused)
        ::DestroyCaret();
    const BOOL composing = !m_CompMarks.empty() && m_CompStart != m_CompEnd;
    const UINT oldAlign = dc.SetTextAlign(static_cast<UINT>(m_pText->GetAlignment()));
    m_pText->SelectVariant(nullptr, static_cast<DWORD>(-1));
    const auto& lines = m_pText->GetLines();
    // A selection forces the full path: it is shown by inverting pixels, which gives the right
    // result only on freshly painted text.
    if (!m_Repaint.active || HasSelection()) {
        dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
        // At the origin: the prompt below stands in for the placeholder.
        // Only the lines in the part being painted are drawn: a long text
        // has thousands of them outside it.
        RECT clip{};
        dc.GetClipBox(&clip);
        m_pText->Paint(&dc, &clip, TRUE, -1, TRUE);
        PaintSelection(dc);
    } else {
        // Only the lines the last edit rebuilt.
        const int oldMode = dc.SetBkMode(OPAQUE);
        // The range was noted at the time of the edit, so its end is limited to the lines that
        // exist now.
        const size_t stop = std::min(m_Repaint.stop, lines.size());
        for (size_t l = m_Repaint.first; l < stop; l++) {
            const RECT& r = lines[l]->m_Rect;
            // Clears the full client width, so that nothing is left of an old line that was longer
            // than the new one.
            dc.FillSolidRect(0, r.top, client.right, r.bottom - r.top, ::GetSysColor(COLOR_WINDOW));
            m_pText->Draw(&dc, *lines[l], TRUE, -1);
        }
        dc.SetBkMode(oldMode);
    }
    // A partial range serves one paint only. Unless an edit sets another, the next paint covers
    // everything.
    m_Repaint = RepaintRange{};
    // If the composition reports failure, the context is restored and the prompt and the caret are
    // left out of this paint.
    if (composing && m_Caret.run != nullptr && !DrawComposition(&dc)) {
        m_pText->SelectVariant(&dc, static_cast<DWORD>(-1));
        dc.SetTextAlign(oldAlign);
        return;
    }
    m_pText->SelectVariant(&dc, static_cast<DWORD>(-1));
    if (!m_pText->GetRuns().IsEmpty())
        DrawPrompt(&dc);
    dc.SetTextAlign(oldAlign);
    UpdateCaret(m_Trailing);
}

// Applies only to a text that consists of one empty run. Without the focus the renderer's
// placeholder is shown, with the focus a grey hint.
void CUEditCtrl::DrawPrompt(CDC* pDC)
{
    const CTextRunList& runs = m_pText->GetRuns();
    if (runs.GetCount() != 1 || !runs.GetHead().m_Text.IsEmpty())
        return;
    RECT client{};
    GetClientRect(&client);
    if (!m_Focused) {
        // The renderer's own placeholder, drawn where its rectangle lies
        // in this window.
        const RECT& rect = m_pText->GetRect();
        const CPoint oldOrigin = pDC->SetViewportOrg(-rect.left, -rect.top);
        m_pText->Paint(pDC, nullptr, FALSE, -1, TRUE);
        pDC->SetViewportOrg(oldOrigin);
        return;
    }
    CString prompt;
    prompt.LoadString(m_Editable ? IDS_TB_PROMPT_FIELD_VALUE : IDS_TB_PROMPT_ATTRIBUTE_VALUES);
    // A newly constructed style supplies the hint's font, so the hint doesn't follow the style of
    // the text.
    CStyleFont plain;
    const CStyleLogFont& style = *plain.GetLogFont();
    LOGFONT lf{};
    lf.lfHeight = style.lfHeight;
    lf.lfWeight = style.lfWeight;
    lf.lfCharSet = style.lfCharSet;
    lf.lfPitchAndFamily = style.lfPitchAndFamily;
    std::copy(std::begin(style.lfFaceName), std::end(style.lfFaceName), lf.lfFaceName);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&font);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const COLORREF oldBack = pDC->SetBkColor(window);
    const COLORREF oldText = pDC->SetTextColor(RGB(128, 128, 128));
    const int width = pDC->GetTextExtent(prompt, prompt.GetLength()).cx;
    // The context still has the alignment set by OnPaint, so the x given to TextOut is the right
    // edge here. In a client area 300 wide, a hint of 120 leaves 0 to 180 to be filled; on the
    // other branch it leaves 120 to 300.
    if (m_pText->GetAlignment() == kAlignRight) {
        pDC->TextOut(client.right, client.top, prompt, prompt.GetLength());
        if (width < client.right)
            pDC->FillSolidRect(0, client.top, client.right - width, client.bottom - client.top, window);
    } else {
        pDC->TextOut(client.left, client.top, prompt, prompt.GetLength());
        if (width < client.right)
            pDC->FillSolidRect(width, client.top, client.right - width, client.bottom - client.top, window);
    }
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
    // The local font has to leave the context before it is destroyed at the end of this method.
    pDC->SelectObject(oldFont);
}

void CUEditCtrl::PaintSelection(CDC& dc)
{
    if (!HasSelection())
        return;
    // The selection is shown inverted, item by item, between its two ends.
    CUEditPos first = m_Anchor;
    // OrderPositions takes its arguments by reference and may change them. Working on copies keeps
    // the anchor and the moving end as they are.
    CUEditPos last = m_ActiveEnd;
    if (!OrderPositions(first, last))
        return;
    CScriptItem* firstItem = nullptr;
    CScriptItem* lastItem = nullptr;
    int firstOffset = 0;
    int lastOffset = 0;
    int firstLine = 0;
    int lastLine = 0;
    int firstIndex = 0;
    int lastIndex = 0;
    if (m_pText->FindItem(first.run, first.offset, firstItem, firstOffset, &firstIndex, &firstLine) == nullptr
        || m_pText->FindItem(last.run, last.offset, lastItem, lastOffset, &lastIndex, &lastLine) == nullptr)
        return;
    const RECT& origin = m_pText->GetRect();
    // Item rectangles are relative to the text, so the viewport is moved to its origin for the
    // inversions and set back to 0, 0 afterwards.
    dc.SetViewportOrg(origin.left, origin.top);
    const POINT from = firstItem->GetCaretPoint(firstOffset, FALSE);
    const POINT to = lastItem->GetCaretPoint(lastOffset, FALSE);
    if (firstItem == lastItem) {
        firstItem->InvertSpan(&dc, from, to.x);
    } else {
        const auto& lines = m_pText->GetLines();
        // Inverting a pixel twice restores it, so the parts must not overlap: the rest of the
        // first item, the items and lines between, then the beginning of the last item.
        firstItem->InvertPart(&dc, from.x, FALSE, FALSE);
        const auto& items = lines[firstLine]->m_Items;
        // On a single line with the ends in items 1 and 4, only items 2 and 3 are inverted whole.
        // Over several lines, the first line is covered to its last item.
        const int firstEnd = firstLine == lastLine ? lastIndex : static_cast<int>(items.size());
        for (int i = firstIndex + 1; i < firstEnd; i++)
            items[i]->InvertPart(&dc, 0, FALSE, TRUE);
        for (int l = firstLine + 1; l < lastLine; l++) {
            const RECT& r = lines[l]->m_Rect;
            dc.PatBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
        }
        if (firstLine != lastLine)
            for (int i = 0; i < lastIndex; i++)
                lines[lastLine]->m_Items[i]->InvertPart(&dc, 0, FALSE, TRUE);
        lastItem->InvertPart(&dc, to.x, TRUE, FALSE);
    }
    dc.SetViewportOrg(0, 0);
}

// Reports the background as erased because OnPaint fills it itself; erasing here as well would
// make the control flicker.
BOOL CUEditCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CUEditCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (!m_Focused) {
        // Set before UpdateCaret, which creates the caret only while the control counts as
        // focused.
        m_Focused = TRUE;
        UpdateCaret(m_Trailing);
        Invalidate();
    }
    // Keeps the text of the first run as it was when the focus arrived, or an empty string if
    // there are no runs.
    m_SavedText.Empty();
    if (m_pText != nullptr && !m_pText->GetRuns().IsEmpty())
        m_SavedText = m_pText->GetRuns().GetHead().m_Text;
}

void CUEditCtrl::OnKillFocus(CWnd* pNewWnd)
{
    // The composition ends while the control still counts as focused.
    CancelComposition();
    if (m_Focused) {
        m_Focused = FALSE;
        HideCaret();
        Invalidate();
    }
    CWnd::OnKillFocus(pNewWnd);
}

// Without this, a dialog would use Tab, the arrow keys, Enter and Escape for itself.
UINT CUEditCtrl::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

// Alt keys sent straight to the control (Alt+Home, Alt+Backspace ...) are
// the main window's commands: its accelerator table takes them.
void CUEditCtrl::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnSysKeyDown(nChar, nRepCnt, nFlags);
    auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    // Without a main frame that has a window and an accelerator table, there is nothing to
    // translate.
    if (pFrame == nullptr || pFrame->m_hWnd == NULL || pFrame->m_hAccelTable == NULL)
        return;
    MSG msg{};
    msg.hwnd = m_hWnd;
    msg.message = WM_SYSKEYDOWN;
    msg.wParam = nChar;
    // Rebuilds the message from the handler's arguments: the repeat count in the low word, the
    // flags in the high word.
    msg.lParam = MAKELPARAM(nRepCnt, nFlags);
    ::TranslateAcceleratorA(pFrame->m_hWnd, pFrame->m_hAccelTable, &msg);
}

// Handles commands first, then moves or deletes, and last brings the selection and the caret's
// place up to date. Typed characters arrive separately in OnChar.
void CUEditCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    if (nChar == VK_SHIFT || nChar == VK_CONTROL || m_pText == nullptr)
        return;
    // Compared at the end to see whether the caret has moved.
    const CUEditPos before = m_Caret;
    const bool shift = ShiftDown();
    const bool ctrl = ControlDown();
    if (ctrl && m_Caret.run != nullptr) {
        // Virtual key codes of letters are the upper-case characters, so these cases match
        // whatever the state of Shift or Caps Lock.
        switch (nChar) {
        case 'C':
            OnEditCopy();
            return;
        case 'V':
            OnEditPaste();
            return;
        case 'X':
            OnEditCut();
            return;
        case 'U':
            OnEditUndo();
            return;
        case 'L':
            OnEditSelectAll();
            return;
        default:
            break;
        }
    }
    if (nChar == VK_ESCAPE) {
        if (m_Editable && m_Caret.run != nullptr)
            OnEditUndo();
        return;
    }
    // The selection begins where the caret stood before the move, so this has to come before the
    // loop.
    if (IsNavigationKey(nChar) && shift && m_Anchor.run == nullptr)
        m_Anchor = m_Caret;
    BOOL trailing = FALSE;
    const int h = m_pText->GetLineHeight();
    // A message may stand for several presses; a count of 0 is treated as one.
    for (UINT n = 0; n < std::max(1u, nRepCnt); n++) {
        if (m_Caret.run == nullptr)
            return;
        switch (nChar) {
        case VK_RIGHT:
            ctrl ? MoveWord(TRUE) : MoveRight();
            break;
        case VK_LEFT:
            ctrl ? MoveWord(FALSE) : MoveLeft();
            break;
        case VK_HOME:
            if (ctrl)
                m_Caret = CUEditPos{m_pText->GetRuns().GetHeadPosition(), 0};
            else
                MoveHome();
            break;
        case VK_END:
            if (ctrl) {
                POSITION tail = m_pText->GetRuns().GetTailPosition();
                // The offset after the last character of the last run is the end of the text.
                m_Caret = CUEditPos{tail, m_pText->GetRuns().GetAt(tail).m_Text.GetLength()};
            } else {
                MoveEnd();
                // Asks for the caret at the far edge of the line's last character, as the same
                // offset may also be the start of the next line.
                trailing = TRUE;
            }
            break;
        case VK_DOWN:
            // Aims at the middle of the next line: with a line height of 20 and the caret at 40, y
            // is 70, inside the line from 60 to 80.
            PlaceCaretAt(m_CaretPoint.x, m_CaretPoint.y + h + h / 2, TRUE);
            break;
        case VK_UP:
            // In the same example y is 30, the middle of the line above. On the first line the
            // result would be negative and the caret stays.
            if (m_CaretPoint.y - h / 2 >= 0)
                PlaceCaretAt(m_CaretPoint.x, m_CaretPoint.y - h / 2, TRUE);
            break;
        case VK_TAB:
            // Tab moves down a line, Shift+Tab up one; the hosts take it at the text's edges.
            if (!shift)
                PlaceCaretAt(m_CaretPoint.x, m_CaretPoint.y + h + h / 2, TRUE);
            else if (m_CaretPoint.y - h / 2 >= 0)
                PlaceCaretAt(m_CaretPoint.x, m_CaretPoint.y - h / 2, TRUE);
            break;
        case VK_DELETE:
        case VK_BACK:
            if (!m_Editable)
                return;
            // Without a selection, the text to delete is selected first by moving the caret over
            // it, so both cases end in the same deletion.
            if (!HasSelection()) {
                m_Anchor = m_Caret;
                if (ctrl && nChar == VK_DELETE)
                    m_WordDeleted = TRUE;
                if (ctrl)
                    MoveWord(nChar == VK_DELETE);
                else if (nChar == VK_DELETE)
                    MoveRight();
                else
                    MoveLeft();
                m_ActiveEnd = m_Caret;
                // The caret could not move, as at the edge of the text, so there is nothing to
                // delete and the temporary selection is dropped.
                if (m_ActiveEnd == m_Anchor) {
                    m_Anchor = m_ActiveEnd = CUEditPos{};
                    break;
                }
            }
            DeleteSelectionAndRelayout();
            return;
        default:
            return;
        }
    }
    if (IsNavigationKey(nChar)) {
        if (shift && m_Anchor.run != nullptr) {
            m_ActiveEnd = m_Caret;
        } else {
            // Left and Right without Shift close a selection at its beginning or end; the step
            // made in the loop is overridden.
            if (HasSelection() && (nChar == VK_LEFT || nChar == VK_RIGHT)) {
                CUEditPos first = m_Anchor;
                CUEditPos last = m_ActiveEnd;
                if (OrderPositions(first, last))
                    m_Caret = nChar == VK_LEFT ? first : last;
            }
            m_Anchor = m_ActiveEnd = CUEditPos{};
        }
        Invalidate();
    }
    // With a single line the end of the line is not also the start of another, so the trailing
    // form is used only for two lines or more.
    if (!(m_Caret == before) || trailing)
        UpdateCaret(trailing && m_pText->GetLines().size() > 1);
    ScrollCaretIntoView();
}

namespace {

// The bytes of the ANSI code page character that starts with this byte.
size_t AnsiCharLength(unsigned char lead)
{
    const UINT codePage = ::GetACP();
    // In UTF-8 the first byte gives the length: 0xE3 begins a character of 3 bytes. Values below
    // 0xC0 count as a single byte.
    if (codePage == CP_UTF8)
        return lead < 0xC0 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return ::IsDBCSLeadByteEx(codePage, lead) ? 2 : 1;
}

} // namespace

void CUEditCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnChar(nChar, nRepCnt, nFlags);
    // Backspace, Tab, Enter and Escape also arrive as characters but are not inserted as text, nor
    // is anything typed while Ctrl is down.
    if (nChar == 8 || nChar == 9 || nChar == 13 || nChar == 27 || ControlDown() || !m_Editable)
        return;
    if (m_pText == nullptr || m_Caret.run == nullptr)
        return;
    // Characters come as bytes of the ANSI code page: a character of
    // several bytes is inserted once its last byte is in.
    m_PendingBytes.push_back(static_cast<char>(nChar & 0xFF));
    // In code page 932 the byte 0x82 is a lead byte, so it waits here for the second one.
    if (m_PendingBytes.size() < AnsiCharLength(static_cast<unsigned char>(m_PendingBytes[0])))
        return;
    // A character has at most four bytes here and becomes one or two UTF-16 units, so four places
    // are enough.
    WCHAR units[4] = {};
    const int count = ::MultiByteToWideChar(CP_ACP, 0, m_PendingBytes.data(), static_cast<int>(m_PendingBytes.size()),
                                            units, 4);
    // Cleared before the result is checked, so bytes that do not convert cannot hold up the next
    // character.
    m_PendingBytes.clear();
    if (count <= 0)
        return;
    // Typing replaces the selection, but only after the character is complete.
    if (HasSelection())
        DeleteSelectionAndRelayout();
    for (int i = 0; i < count; i++)
        InsertChar(units[i]);
    ScrollCaretIntoView();
}

// Places the caret and begins a selection. OnMouseMove extends it while this window holds the
// capture, which a forwarded click does not take.
void CUEditCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    if (m_pText == nullptr)
        return;
    // The fields container forwards its clicks with flags of its own.
    if ((nFlags & MK_CONTROL) != 0 && nFlags != kForwardedClick && FollowLinkAt(point))
        return;
    // A click a host forwards only places the caret: the button that
    // made it is the host's, and so is the capture.
    if (nFlags != kForwardedClick)
        SetCapture();
    if (!m_Focused)
        SetFocus();
    // A Shift click without an anchor selects from the place where the caret stood before the
    // click.
    const CUEditPos before = m_Caret;
    PlaceCaretAt(std::max<int>(0, point.x), point.y, FALSE);
    if (m_Caret.run == nullptr)
        return;
    if ((nFlags & MK_SHIFT) != 0) {
        if (m_Anchor.run == nullptr)
            m_Anchor = before;
        m_ActiveEnd = m_Caret;
    } else {
        m_Anchor = m_Caret;
        // The moving end stays empty until the mouse is dragged, so a plain click only marks where
        // a selection may begin.
        m_ActiveEnd = CUEditPos{};
    }
    Invalidate();
    ScrollCaretIntoView();
}

void CUEditCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    if (GetCapture() != this || m_Anchor.run == nullptr)
        return;
    RECT client{};
    GetClientRect(&client);
    // Outside the window's height the drag is ignored and the selection stays as it was.
    if (point.y < client.top || point.y >= client.bottom)
        return;
    PlaceCaretAt(std::max<int>(0, point.x), point.y, FALSE);
    // The mouse often moves within one character; repainting only on a change avoids needless
    // work.
    if (!(m_Caret == m_ActiveEnd)) {
        m_ActiveEnd = m_Caret;
        Invalidate();
    }
}

void CUEditCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    ::ReleaseCapture();
    CWnd::OnLButtonUp(nFlags, point);
}

// Selects the word under the pointer. The first click of the pair has already placed the caret and
// the anchor, so going back a word and then forward gives the two ends.
void CUEditCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDblClk(nFlags, point);
    if (m_pText == nullptr)
        return;
    const RECT& origin = m_pText->GetRect();
    // HitTest works in the text's own coordinates. If nothing is hit, caret and selection stay as
    // the first click left them.
    if (m_pText->HitTest(point.x - origin.left, point.y - origin.top) == nullptr)
        return;
    MoveWord(FALSE);
    if (m_Anchor.run != nullptr)
        m_Anchor = m_Caret;
    MoveWord(TRUE);
    if (m_Anchor.run != nullptr)
        m_ActiveEnd = m_Caret;
    UpdateCaret();
    Invalidate();
}
