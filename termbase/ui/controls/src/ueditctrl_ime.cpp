// Input-method composition in the edit control. An input method that
// composes at the caret has its composition string put into the caret's
// run while it is typed, its clauses marked, and replaced by the result;
// any other input method draws its own composition window, which the
// control moves to the caret.
#include "termbase/ui/ueditctrl.h"

#include "afxui/afxgdi.h"
#include "afxui/wingdi.h"
#include "imm/imm.h"
#include "termbase/tbstylefont.h"

#include <algorithm>
#include <array>

namespace {

constexpr LPARAM kShowUiCompositionWindow = (LPARAM)0x80000000u;
constexpr int kCompositionUnits = 128; // 256 bytes of UTF-16

// Each unit of the composition holds one of these values. kMarkInput is recorded, but
// DrawCompositionMarks paints only the target and converted marks.
enum : BYTE {
    kMarkNone = 0,
    kMarkTarget = 1,
    kMarkConverted = 2,
    kMarkInput = 4
};

BYTE MarkOf(BYTE attribute)
{
    switch (attribute) {
    case ATTR_TARGET_CONVERTED:
    case ATTR_TARGET_NOTCONVERTED:
        return kMarkTarget;
    case ATTR_CONVERTED:
        return kMarkConverted;
    case ATTR_INPUT:
    case ATTR_INPUT_ERROR:
        return kMarkInput;
    default:
        return kMarkNone;
    }
}

// The context of the window for the length of one handler.
class InputContext {
public:
    explicit InputContext(HWND hWnd) : m_hWnd(hWnd), m_hIMC(ImmGetContext(hWnd)) {}
    ~InputContext()
    {
        // ImmGetContext can return null, and then there is nothing to release.
        if (m_hIMC != nullptr)
            ImmReleaseContext(m_hWnd, m_hIMC);
    }
    // A copy would release the same context a second time.
    InputContext(const InputContext&) = delete;
    InputContext& operator=(const InputContext&) = delete;
    HIMC get() const { return m_hIMC; }

private:
    HWND m_hWnd;
    HIMC m_hIMC;
};

// A string of the composition, cut to the fixed buffer.
CUString ReadString(HIMC hIMC, DWORD part)
{
    // One unit longer than what is asked for, so there is room for the ending zero even when the
    // buffer is full.
    std::array<WCHAR, kCompositionUnits + 1> buffer{};
    const LONG bytes = ImmGetCompositionStringW(hIMC, part, buffer.data(), kCompositionUnits * sizeof(WCHAR));
    // The call returns a byte count, or a negative code on failure. Six bytes are three units; a
    // failure is clamped to 0 and gives an empty string.
    const int units = std::clamp<int>(bytes / (LONG)sizeof(WCHAR), 0, kCompositionUnits);
    buffer[(size_t)units] = 0;
    return CUString(buffer.data());
}

} // namespace

// Caches the property of the current thread's keyboard layout. HandlesComposition decides from
// this copy, so it must be read again whenever the layout may have changed.
void CUEditCtrl::ReadImeProperty()
{
    m_ImeProperty = ImmGetProperty(::GetKeyboardLayout(0), IGP_PROPERTY);
}

// Every composition handler asks this first and leaves the message to the default handling when
// the answer is no.
BOOL CUEditCtrl::HandlesComposition() const
{
    return (m_ImeProperty & IME_PROP_AT_CARET) != 0 && (m_ImeProperty & IME_PROP_SPECIAL_UI) == 0;
}

// Offsets outside the marks count as unmarked, so drawing code can ask about any offset without
// checking the size.
int CUEditCtrl::GetCompositionMark(int offset) const
{
    return offset >= 0 && (size_t)offset < m_CompMarks.size() ? m_CompMarks[(size_t)offset] : 0;
}

int CUEditCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    ImmRouteWindow(m_hWnd);
    // The display never announces an input context to a window: the input
    // method of the keyboard layout is read now as well.
    ReadImeProperty();
    return 0;
}

LRESULT CUEditCtrl::OnImeSetContext(WPARAM wParam, LPARAM lParam)
{
    ReadImeProperty();
    // The flag is cleared so that the input method does not show its own composition window over
    // the text drawn here. Default() takes no parameters, so the changed value has to be passed to
    // DefWindowProc directly.
    if (HandlesComposition())
        return CWnd::DefWindowProc(WM_IME_SETCONTEXT, wParam, lParam & ~kShowUiCompositionWindow);
    return Default();
}

LRESULT CUEditCtrl::OnInputLangChange(WPARAM, LPARAM)
{
    ReadImeProperty();
    return Default();
}

LRESULT CUEditCtrl::OnImeStartComposition(WPARAM, LPARAM)
{
    // Returning without the default handling keeps the system's composition window from opening.
    if (HandlesComposition())
        return 0;
    return Default();
}

LRESULT CUEditCtrl::OnImeEndComposition(WPARAM, LPARAM)
{
    // Equal ends mean that nothing is composed, which is what CancelComposition and
    // HandleImeNotify test. The text itself is not touched.
    m_CompStart = m_CompEnd = 0;
    m_MarksDrawn = nullptr;
    if (HandlesComposition())
        return 0;
    return Default();
}

void CUEditCtrl::RelayoutComposition()
{
    if (m_pText == nullptr || m_Caret.run == nullptr)
        return;
    // Layout starts at the beginning of the composition and not at the caret, which may stand
    // further on, inside or behind the changed text.
    Relayout(CUEditPos{m_Caret.run, m_CompStart}, TRUE);
}

LRESULT CUEditCtrl::OnImeComposition(WPARAM, LPARAM lParam)
{
    if (!HandlesComposition())
        return Default();
    const CUEditPos before = m_Caret;
    const LRESULT result = HandleComposition((DWORD)lParam);
    if (m_Caret.run != nullptr) {
        RelayoutComposition();
        if (!(m_Caret == before))
            UpdateCaret();
    }
    return result;
}

LRESULT CUEditCtrl::OnImeNotify(WPARAM wParam, LPARAM lParam)
{
    if (!HandlesComposition())
        return Default();
    const LRESULT result = HandleImeNotify(wParam, lParam);
    if (m_Caret.run != nullptr) {
        RelayoutComposition();
        UpdateCaret();
    }
    return result;
}

// Brings the run up to date with the composition. One message may carry both a result and a new
// composition, so the result goes in first. With the range 5 to 7 and a one-unit result, the old
// text is removed, the result takes offset 5, and a new two-unit composition then covers 6 to 8.
// Layout is mostly left to OnImeComposition.
LRESULT CUEditCtrl::HandleComposition(DWORD flags)
{
    InputContext context(m_hWnd);
    m_CompMarks.clear();
    BOOL target = FALSE;
    if ((flags & GCS_RESULTSTR) != 0) {
        const CUString result = ReadString(context.get(), GCS_RESULTSTR);
        RemoveComposition(m_CompStart, m_CompEnd, FALSE);
        m_CompStart = m_CompEnd = m_Caret.run != nullptr ? m_Caret.offset : 0;
        InsertCompositionText(result);
        // The range is made empty so that the finished text is no longer composition and the next
        // removal leaves it alone.
        m_CompEnd = m_CompStart;
    }
    if ((flags & GCS_COMPSTR) != 0) {
        const CUString composition = ReadString(context.get(), GCS_COMPSTR);
        RemoveComposition(m_CompStart, m_CompEnd, FALSE);
        m_CompStart = m_Caret.run != nullptr ? m_Caret.offset : 0;
        InsertCompositionText(composition);
        m_CompEnd = m_Caret.run != nullptr ? m_Caret.offset : 0;
        // One attribute and one cursor unit per UTF-16 unit: the display's
        // input methods work in UTF-16, not in a double-byte code page.
        std::array<BYTE, kCompositionUnits> attributes{};
        // A negative error code becomes 0, and the count never exceeds the units actually
        // inserted, which can be none in a control that is not editable.
        const LONG count = std::clamp<LONG>(
            ImmGetCompositionStringW(context.get(), GCS_COMPATTR, attributes.data(), kCompositionUnits), 0,
            std::min<LONG>(kCompositionUnits, m_CompEnd - m_CompStart));
        // For the cursor position the value returned is the answer itself, so no buffer is passed.
        const LONG cursor = std::clamp<LONG>(
            ImmGetCompositionStringW(context.get(), GCS_CURSORPOS, nullptr, 0), 0, m_CompEnd - m_CompStart);
        // SetCompositionMarks fills up to the end of the run, so only the first unit of each
        // clause needs a call and later clauses overwrite the rest. With two input units and one
        // target unit starting at 4, input is set from 4 on, then target from 6 on.
        for (LONG i = 0; i < count; i++) {
            if (i > 0 && attributes[(size_t)i] == attributes[(size_t)i - 1])
                continue;
            SetCompositionMarks(m_CompStart + (int)i, MarkOf(attributes[(size_t)i]));
            if (attributes[(size_t)i] == ATTR_TARGET_CONVERTED || attributes[(size_t)i] == ATTR_TARGET_NOTCONVERTED)
                target = TRUE;
        }
        // Takes the last clause's mark off the text that follows the composition.
        SetCompositionMarks(m_CompEnd, kMarkNone);
        if (m_Caret.run != nullptr)
            m_Caret.offset = m_CompStart + (int)cursor;
    }
    // A message with neither string means the composition was dropped, so its text is taken out
    // again.
    if ((flags & (GCS_RESULTSTR | GCS_COMPSTR)) == 0) {
        RemoveComposition(m_CompStart, m_CompEnd, TRUE);
        m_CompStart = m_CompEnd = m_Caret.run != nullptr ? m_Caret.offset : 0;
    }
    // The caret is hidden while a target clause is highlighted. HideCaret calls add up and each
    // needs its own ShowCaret, so they are made only when the state changes. Without the focus
    // only the state is recorded.
    if (target != m_CaretHidden) {
        m_CaretHidden = target;
        if (m_Focused)
            target ? HideCaret() : ShowCaret();
    }
    return 0;
}

LRESULT CUEditCtrl::HandleImeNotify(WPARAM notification, LPARAM value)
{
    if (notification == IMN_OPENCANDIDATE && m_pText != nullptr) {
        InputContext context(m_hWnd);
        POINT caret{};
        ::GetCaretPos(&caret);
        const int h = m_pText->GetLineHeight();
        CANDIDATEFORM form{};
        form.dwIndex = 0;
        form.dwStyle = CFS_EXCLUDE;
        // The candidate list is placed four pixels below the caret's line: a caret at y 20 with a
        // line height of 16 gives 40.
        form.ptCurrentPos = POINT{caret.x, caret.y + h + 4};
        form.rcArea = RECT{caret.x, caret.y + h + 4, caret.x + 2, caret.y + h + 4};
        ImmSetCandidateWindow(context.get(), &form);
        CStyleFont style;
        const CStyleLogFont& lf = *style.GetLogFont();
        // Fields not copied below stay zero, so the width, for one, is left to the font mapper.
        LOGFONTA font{};
        font.lfHeight = lf.lfHeight;
        font.lfWeight = lf.lfWeight;
        font.lfItalic = lf.lfItalic;
        font.lfCharSet = lf.lfCharSet;
        font.lfPitchAndFamily = lf.lfPitchAndFamily;
        std::copy(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), font.lfFaceName);
        ImmSetCompositionFontA(context.get(), &font);
    } else if (notification == IMN_SETOPENSTATUS) {
        // Only closing removes the composed characters; an input method
        // that opens or closes with nothing composed must not take the
        // selection with it.
        InputContext context(m_hWnd);
        if (!ImmGetOpenStatus(context.get()) && m_CompStart != m_CompEnd) {
            RemoveComposition(m_CompStart, m_CompEnd, TRUE);
            m_CompStart = m_CompEnd = m_Caret.run != nullptr ? m_Caret.offset : 0;
        }
    }
    return CWnd::DefWindowProc(WM_IME_NOTIFY, notification, value);
}

void CUEditCtrl::PositionCompositionWindow()
{
    // Only for input methods that draw their own window. One that composes at the caret or has a
    // special interface is not positioned here.
    if ((m_ImeProperty & (IME_PROP_AT_CARET | IME_PROP_SPECIAL_UI)) != 0)
        return;
    InputContext context(m_hWnd);
    COMPOSITIONFORM form{};
    form.dwStyle = CFS_POINT;
    ::GetCaretPos(&form.ptCurrentPos);
    ImmSetCompositionWindow(context.get(), &form);
}

void CUEditCtrl::CancelComposition()
{
    if (m_CompStart == m_CompEnd)
        return;
    InputContext context(m_hWnd);
    if (context.get() == nullptr || !ImmGetOpenStatus(context.get()))
        return;
    m_CompMarks.clear();
    // Emptied before the cancel, because that can send composition messages back to this window.
    // They then find no range to remove, and the characters typed so far stay as plain text.
    m_CompStart = m_CompEnd = 0;
    // Read before the cancel, since OnImeEndComposition resets m_MarksDrawn.
    const BOOL drawn = m_MarksDrawn != nullptr;
    ImmNotifyIME(context.get(), NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    if (drawn && m_Caret.run != nullptr)
        Relayout(m_Caret, TRUE);
    m_MarksDrawn = nullptr;
    if (m_CaretHidden) {
        m_CaretHidden = FALSE;
        if (m_Focused)
            ShowCaret();
    }
    ImmSetOpenStatus(context.get(), FALSE);
}

// Takes the units from start to end out of the caret's run, along with any selection, which
// composing replaces. A caller that lays out afterwards itself passes FALSE for layOut.
void CUEditCtrl::RemoveComposition(int start, int end, BOOL layOut)
{
    if (!m_Editable || m_Caret.run == nullptr)
        return;
    if (HasSelection())
        layOut ? DeleteSelectionAndRelayout() : (void)DeleteSelection();
    if (start != end && m_Caret.run != nullptr) {
        const POSITION run = m_Caret.run;
        // The composition is made the selection for a moment so that DeleteSelection can do the
        // work, including the removal of an emptied run.
        m_Anchor = CUEditPos{run, start};
        m_ActiveEnd = CUEditPos{run, end};
        DeleteSelection();
        // If the run was removed, DeleteSelection has already put the caret in another run, where
        // this offset would mean nothing.
        if (m_Caret.run == run)
            m_Caret.offset = start;
        if (layOut)
            Relayout(m_Caret, TRUE);
    }
    m_Anchor = m_ActiveEnd = CUEditPos{};
}

void CUEditCtrl::InsertCompositionText(const CUString& text)
{
    // A control that is not editable takes no text. If its parent is a value picker, typing opens
    // the choice of values there instead.
    if (!m_Editable) {
        if (auto* picker = dynamic_cast<IUEditValuePicker*>(GetParent()))
            picker->PickValues();
        return;
    }
    if (m_Caret.run == nullptr || text.IsEmpty())
        return;
    InsertText(text);
    m_Anchor = m_ActiveEnd = CUEditPos{};
}

void CUEditCtrl::SetCompositionMarks(int offset, BYTE mark)
{
    if (m_pText == nullptr || m_Caret.run == nullptr || offset < 0)
        return;
    const int length = m_pText->GetRuns().GetAt(m_Caret.run).m_Text.GetLength();
    // The marks are indexed by offset in the caret's run, not from the start of the composition,
    // so the vector must reach the run's full length.
    if (m_CompMarks.size() < (size_t)length)
        m_CompMarks.resize((size_t)length, kMarkNone);
    for (int i = offset; i < length; i++)
        m_CompMarks[(size_t)i] = mark;
}

void CUEditCtrl::DrawCompositionMarks(CDC* pDC, const CScriptItem& item, int start, int length)
{
    // Tells CancelComposition that marks are on the screen and need a new layout to go away.
    m_MarksDrawn = m_Caret.run;
    const int lineHeight = m_pText->GetLineHeight();
    for (const BYTE mark : {BYTE(kMarkTarget), BYTE(kMarkConverted)}) {
        int open = -1;
        // The loop goes one past the end so that a span still open there is closed and drawn: for
        // start 4 and length 3, all target, it opens at 4 and closes at 7.
        for (int i = start; i <= start + length; i++) {
            const BOOL has = i < start + length && GetCompositionMark(i) == mark;
            if (has && open < 0) {
                open = i;
            } else if (!has && open >= 0) {
                const POINT from = item.GetCaretPoint(open - item.m_Start, FALSE);
                const POINT to = item.GetCaretPoint(i - item.m_Start, FALSE);
                // In right-to-left text a later offset lies further left, so the two points are
                // put in order first.
                const int left = std::min(from.x, to.x);
                const int right = std::max(from.x, to.x);
                if (mark == kMarkTarget) {
                    // Inverting works on the pixels already there, so the text must be drawn
                    // before the marks; a second call would undo the first.
                    pDC->PatBlt(left, to.y, right - left, lineHeight, DSTINVERT);
                } else {
                    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
                    CPen* oldPen = pDC->SelectObject(&white);
                    const int oldMode = pDC->SetROP2(R2_XORPEN);
                    pDC->MoveTo(left, to.y + lineHeight - 1);
                    pDC->LineTo(right, to.y + lineHeight - 1);
                    pDC->SetROP2(oldMode);
                    // The old pen goes back before the white one is destroyed at the end of the
                    // block.
                    pDC->SelectObject(oldPen);
                }
                open = -1;
            }
        }
    }
}

// Finds the items holding both ends of the composition and marks everything between them. FALSE
// means that an end was not found in the layout and nothing was drawn.
BOOL CUEditCtrl::DrawComposition(CDC* pDC)
{
    CScriptItem* first = nullptr;
    CScriptItem* last = nullptr;
    int firstOffset = 0;
    int lastOffset = 0;
    int firstIndex = 0;
    int lastIndex = 0;
    int firstLine = 0;
    int lastLine = 0;
    if (m_pText->FindItem(m_Caret.run, m_CompStart, first, firstOffset, &firstIndex, &firstLine) == nullptr
        || m_pText->FindItem(m_Caret.run, m_CompEnd, last, lastOffset, &lastIndex, &lastLine) == nullptr
        || first == nullptr || last == nullptr)
        return FALSE;
    if (first == last) {
        DrawCompositionMarks(pDC, *first, m_CompStart, m_CompEnd - m_CompStart);
        return TRUE;
    }
    // Only the tail of the first item, from the start of the composition, is marked; the items
    // between follow whole.
    DrawCompositionMarks(pDC, *first, m_CompStart, first->m_Start + first->m_Count - m_CompStart);
    const auto& lines = m_pText->GetLines();
    for (int l = firstLine; l <= lastLine; l++) {
        const auto& items = lines[(size_t)l]->m_Items;
        const int from = l == firstLine ? firstIndex + 1 : 0;
        const int to = l == lastLine ? lastIndex : (int)items.size();
        for (int i = from; i < to; i++)
            DrawCompositionMarks(pDC, *items[(size_t)i], items[(size_t)i]->m_Start, items[(size_t)i]->m_Count);
    }
    DrawCompositionMarks(pDC, *last, last->m_Start, m_CompEnd - last->m_Start);
    return TRUE;
}
