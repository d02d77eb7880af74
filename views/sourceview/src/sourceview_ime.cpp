// CSourceView: input-method composition written straight into the caret
// item. Each composition step first takes the previous composition text
// out, then puts the new one in, so the segment always holds the latest
// composition; each character keeps its conversion state for painting.
// The strings are read at their full length: the context says how long
// they are before they are read.
#include "views/sourceview.h"

#include "document/k63substdoc.h"
#include "document/updatedata.h"
#include "imm/imm.h"

#include <vector>

namespace {

// Bit 0x20 must be set and bit 0x20000000 clear: flags of 0x20 pass, 0x20000020 do not.
bool IsTextItem(DWORD flags)
{
    return (flags & 0x20000020) == 0x20;
}

// The state bits a composition character is painted with.
BYTE StateOf(BYTE attr)
{
    switch (attr) {
    case ATTR_INPUT:
    case ATTR_INPUT_ERROR:
        return 4;
    case ATTR_TARGET_CONVERTED:
    case ATTR_TARGET_NOTCONVERTED:
        return 1;
    case ATTR_CONVERTED:
        return 2;
    default:
        return 0;
    }
}

// The wide string of a part, whole.
std::vector<WCHAR> ReadString(HIMC hIMC, DWORD part)
{
    // With a NULL buffer the call gives the size in bytes, or a negative error code, which the
    // next line treats as empty.
    const LONG bytes = ImmGetCompositionStringW(hIMC, part, NULL, 0);
    // One extra zero element ends the string, so the text length is size() - 1: 6 bytes give 3
    // characters in a vector of 4.
    std::vector<WCHAR> text((size_t)(bytes > 0 ? bytes / 2 : 0) + 1, 0);
    if (bytes > 0)
        ImmGetCompositionStringW(hIMC, part, text.data(), (DWORD)bytes);
    return text;
}

} // namespace

// The previous composition is taken out even without an input context, so stale text cannot stay
// behind. A message may carry both a result and a new composition; the result goes in first, and
// the composition starts behind it. With the caret at 5, a result of 2 characters and a
// composition of 3, the composition covers 7 to 10.
LRESULT CSourceView::OnIMEComposition(HWND hWnd, WORD, LPARAM lFlags)
{
    HIMC hIMC = ImmGetContext(hWnd);
    IMEDeleteBuffer(IMEGetStart(), IMEGetEnd());
    IMESetStart(IMEGetCursorPos());
    IMESetEnd(IMEGetCursorPos());
    IMEResetFormatting();
    if (hIMC == NULL)
        return 0;
    if (lFlags & GCS_RESULTSTR) {
        const std::vector<WCHAR> result = ReadString(hIMC, GCS_RESULTSTR);
        IMEInsertBuffer(result.data());
        // The empty range makes the result final: the next step's delete finds nothing to take
        // out.
        IMESetEnd(IMEGetStart());
    }
    bool target = false;
    if (lFlags & GCS_COMPSTR) {
        const int start = IMEGetCursorPos();
        IMESetStart(start);
        const std::vector<WCHAR> comp = ReadString(hIMC, GCS_COMPSTR);
        IMEInsertBuffer(comp.data());
        const int end = IMEGetCursorPos();
        IMESetEnd(end);
        const int chars = (int)comp.size() - 1;
        const LONG cursor = ImmGetCompositionStringW(hIMC, GCS_CURSORPOS, NULL, 0);
        const LONG attrBytes = ImmGetCompositionStringW(hIMC, GCS_COMPATTR, NULL, 0);
        // Characters without a reported attribute count as plain input, so a short or failed read
        // still paints.
        std::vector<BYTE> attrs((size_t)std::max<LONG>(attrBytes, 0), ATTR_INPUT);
        if (attrBytes > 0)
            ImmGetCompositionStringW(hIMC, GCS_COMPATTR, attrs.data(), (DWORD)attrBytes);
        // The composition shows only when it went into the text.
        if (end - start == chars) {
            // No attribute equals -1, so the first character sets its state.
            int previous = -1;
            for (int i = 0; i < chars; i++) {
                const BYTE attr = i < (int)attrs.size() ? attrs[(size_t)i] : ATTR_INPUT;
                if (attr == ATTR_TARGET_CONVERTED || attr == ATTR_TARGET_NOTCONVERTED)
                    target = true;
                // IMEChangeFormatting fills to the end of the item, so a call is needed just where
                // the attribute changes. Two input characters and one target character from offset
                // 7 give calls at 7 and 9.
                if (attr != previous)
                    IMEChangeFormatting(start + i, StateOf(attr));
                previous = attr;
            }
            // The last fill ran past the composition; this clears the state of the text behind it.
            IMEChangeFormatting(end, 0);
            // An error code from the cursor query is negative and becomes 0, the start of the
            // composition.
            IMESetCursorPos(start + std::clamp<int>(cursor, 0, chars));
        }
    }
    if (target)
        IMEHideCaret();
    else
        IMEShowCaret();
    ImmReleaseContext(hWnd, hIMC);
    return 0;
}

LRESULT CSourceView::OnIMENotify(HWND hWnd, WPARAM nCommand, LPARAM lData)
{
    if (nCommand == IMN_OPENCANDIDATE) {
        if (HIMC hIMC = ImmGetContext(hWnd)) {
            // The candidate list opens 4 pixels under the caret's line: caret y 100 and line
            // height 16 give 120.
            const int y = m_ptCaret.y + m_nLineHeight + 4;
            CANDIDATEFORM form{};
            form.dwIndex = 0;
            form.dwStyle = CFS_EXCLUDE;
            form.ptCurrentPos = POINT{m_ptCaret.x, y};
            form.rcArea = RECT{m_ptCaret.x, y, m_ptCaret.x + 2, y};
            ImmSetCandidateWindow(hIMC, &form);
            ImmSetCompositionFontA(hIMC, &GetLogFont());
            ImmReleaseContext(hWnd, hIMC);
        }
    } else if (nCommand == IMN_SETOPENSTATUS && lData == 0) {
        // The delete needs the old range and leaves the caret at its start, so the range is
        // collapsed onto the caret only afterwards.
        IMEDeleteBuffer(IMEGetStart(), IMEGetEnd());
        IMEResetFormatting();
        IMESetStart(IMEGetCursorPos());
        IMESetEnd(IMEGetCursorPos());
    }
    return 0;
}

// When the view shows the composition itself, Default is not called: the system's handling would
// deliver the result a second time as characters.
LRESULT CSourceView::OnImeCompositionMessage(WPARAM wParam, LPARAM lParam)
{
    if (!m_bIMEInView)
        return Default();
    OnIMEComposition(m_hWnd, (WORD)wParam, lParam);
    AfterIMEChange(lParam);
    return 0;
}

// Unlike the composition message, a notification goes on to Default in both cases, so the system
// still does its own part.
LRESULT CSourceView::OnImeNotifyMessage(WPARAM wParam, LPARAM lParam)
{
    if (m_bIMEInView) {
        OnIMENotify(m_hWnd, wParam, lParam);
        if (wParam == IMN_SETOPENSTATUS)
            AfterIMEChange(0);
    }
    return Default();
}

// Runs after the text has changed: repaints the caret's segment at once, then places the caret by
// the new layout. OnSetCaret gets 0, because 1 would cancel the composition being typed. A message
// with both a result and a new composition sets no undo mark yet.
void CSourceView::AfterIMEChange(LPARAM lParts)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL || m_posCaret == NULL)
        return;
    // A committed result is one step of undo, with the composition steps
    // that led to it.
    if ((lParts & GCS_RESULTSTR) && !(lParts & GCS_COMPSTR))
        pDoc->MarkUndoLevel();
    CUpdateData hint(GetSegList().GetAt(m_posCaret).m_nSegNum);
    OnUpdate(NULL, 0, &hint);
    if (GetSafeHwnd() != NULL)
        UpdateWindow();
    OnSetCaret(0);
}

// An empty range means no composition is running. Text already in the segment is not removed here;
// just the range and the painting states are dropped.
void CSourceView::CancelComposition()
{
    if (m_nIMEStart == m_nIMEEnd || GetSafeHwnd() == NULL)
        return;
    HIMC hIMC = ImmGetContext(m_hWnd);
    if (hIMC != NULL && ImmGetOpenStatus(hIMC)) {
        m_arrIMEFormat.RemoveAll();
        // Emptied before the IME is told, since the cancel can send a composition message straight
        // back to this view, which would otherwise use the old range.
        m_nIMEStart = m_nIMEEnd = 0;
        ImmNotifyIME(hIMC, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
        Invalidate(FALSE);
    }
    ImmReleaseContext(m_hWnd, hIMC);
}

int CSourceView::IMEGetCursorPos()
{
    return m_posCaret != NULL ? m_nCaretOffset : 0;
}

void CSourceView::IMESetCursorPos(int n)
{
    if (m_posCaret != NULL)
        m_nCaretOffset = n;
}

// Deletes from nFrom up to but not including nTo, and leaves the caret at nFrom, where the callers
// then start the next composition.
void CSourceView::IMEDeleteBuffer(int nFrom, int nTo)
{
    if (m_posCaret == NULL)
        return;
    if (!CanEditCurrent()) {
        ::MessageBeep(0);
        return;
    }
    CUndoSegList& list = GetUndoSegList();
    if (!IsTextItem(list.GetAt(m_posCaret).m_dwFlags) || nFrom == nTo)
        return;
    const int len = list.GetAt(m_posCaret).m_strText.GetLength();
    nFrom = std::clamp(nFrom, 0, len);
    // Clamping against nFrom turns a reversed range into an empty one. In an item of length 5, the
    // range 3 to 9 becomes 3 to 5.
    nTo = std::clamp(nTo, nFrom, len);
    if (nTo > nFrom)
        list.DeleteBlock(m_posCaret, nFrom, nTo - nFrom, 1);
    m_nCaretOffset = nFrom;
    if (CK63SubstDoc* pDoc = GetSubstDoc())
        pDoc->SetModifiedFlag(TRUE);
}

// Inserts at the caret and moves it behind the text. When the insert is refused the caret stays
// put, and OnIMEComposition tells from this distance whether the text went in.
void CSourceView::IMEInsertBuffer(const WCHAR* pText)
{
    if (m_posCaret == NULL || pText == NULL || pText[0] == 0)
        return;
    if (!CanEditCurrent()) {
        ::MessageBeep(0);
        return;
    }
    CUndoSegList& list = GetUndoSegList();
    if (!IsTextItem(list.GetAt(m_posCaret).m_dwFlags))
        return;
    const CUString text(pText);
    const int offset = std::clamp(m_nCaretOffset, 0, list.GetAt(m_posCaret).m_strText.GetLength());
    list.InsertBlock(m_posCaret, offset, text);
    m_nCaretOffset = offset + text.GetLength();
    if (CK63SubstDoc* pDoc = GetSubstDoc())
        pDoc->SetModifiedFlag(TRUE);
}

void CSourceView::IMEResetFormatting()
{
    m_arrIMEFormat.RemoveAll();
}

// Sets the state from nOffset through the end of the item, so runs have to be written from left to
// right.
void CSourceView::IMEChangeFormatting(int nOffset, BYTE bits)
{
    if (m_posCaret == NULL || nOffset < 0)
        return;
    const CSegment& item = GetSegList().GetAt(m_posCaret);
    if (!IsTextItem(item.m_dwFlags))
        return;
    const int len = item.m_strText.GetLength();
    // One entry more than there are characters, so that an offset at the very end, as used after a
    // composition, is valid.
    if (m_arrIMEFormat.GetSize() < len + 1)
        m_arrIMEFormat.SetSize(len + 1);
    for (int i = nOffset; i <= len; i++)
        m_arrIMEFormat.SetAt(i, bits);
}

// HideCaret calls add up in Windows, so it is called just on the change to hidden. Without the
// focus only the flag is kept, and OnSetCaret heeds it when it makes the caret again.
void CSourceView::IMEHideCaret()
{
    if (!m_bCaretHidden && m_bHasFocus)
        HideCaret();
    m_bCaretHidden = TRUE;
}

void CSourceView::IMEShowCaret()
{
    if (m_bCaretHidden && m_bHasFocus)
        ShowCaret();
    m_bCaretHidden = FALSE;
}
