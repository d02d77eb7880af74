// CTranView: input-method composition. An input method that composes at
// the caret writes its composition into the segment (the base view's
// composition code); any other one keeps its own composition window, which
// the view places at the caret, and its result is typed like keyboard
// characters. The view has an input context of its own for the life of
// its window, and re-reads the input method's properties and the
// keyboard's code page whenever the input language changes.
#include "views/tranview.h"

#include "document/k63substdoc.h"
#include "document/updatedata.h"
#include "imm/imm.h"

#include <vector>

void CTranView::InputContextRelease::operator()(HIMC hIMC) const
{
    ImmDestroyContext(hIMC);
}

BOOL CTranView::IsIMEInPlace() const
{
    return (m_dwIMEProperty & IME_PROP_AT_CARET) != 0 && (m_dwIMEProperty & IME_PROP_SPECIAL_UI) == 0;
}

void CTranView::ReadIMEProperty()
{
    m_dwIMEProperty = ImmGetProperty(::GetKeyboardLayout(0), IGP_PROPERTY);
    m_bIMEInView = IsIMEInPlace();
}

int CTranView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CSourceView::OnCreate(lpCreateStruct) == -1)
        return -1;
    ReadIMEProperty();
    return 0;
}

void CTranView::OnInitialUpdate()
{
    CSourceView::OnInitialUpdate();
    if (m_inputContext == nullptr && GetSafeHwnd() != NULL) {
        m_inputContext.reset(ImmCreateContext());
        ImmAssociateContext(m_hWnd, m_inputContext.get());
    }
}

LRESULT CTranView::OnInputLangChange(WPARAM, LPARAM)
{
    m_nKeyboardCP = GetLocaleCodePage();
    ReadIMEProperty();
    return Default();
}

LRESULT CTranView::OnIMESetContext(WPARAM wParam, LPARAM lParam)
{
    // Without the high bit the input method shows no composition window.
    if (IsIMEInPlace())
        return DefWindowProc(WM_IME_SETCONTEXT, wParam, lParam & 0x7FFFFFFF);
    return Default();
}

LRESULT CTranView::OnIMEStartComposition(WPARAM, LPARAM)
{
    if (IsIMEInPlace())
        return 0;
    // The input language may have changed since the caret last moved.
    SetIMECompFormPos();
    return Default();
}

LRESULT CTranView::OnIMECompositionMsg(WPARAM wParam, LPARAM lParam)
{
    if (!IsIMEInPlace()) {
        if (lParam & GCS_RESULTSTR)
            TypeIMEResult();
        return Default();
    }
    const POSITION posAnchor = m_posCaret;
    const int nAnchorOffset = m_nCaretOffset;
    const LRESULT result = OnIMEComposition(m_hWnd, (WORD)wParam, lParam);
    if (m_posCaret != NULL) {
        InvertSelection(1);
        const int column = m_posCaret == posAnchor ? IMEGetStart() : 0;
        RedrawCaretItem(column);
        InvertSelection(0);
        if (m_posCaret != posAnchor || m_nCaretOffset != nAnchorOffset)
            OnSetCaret(0);
        else
            SetIMECompFormPos();
    }
    return result;
}

LRESULT CTranView::OnIMEEndComposition(WPARAM, LPARAM)
{
    // One undo takes back a whole composition.
    if (CK63SubstDoc* pDoc = GetSubstDoc())
        pDoc->MarkUndoLevel();
    return IsIMEInPlace() ? 0 : Default();
}

LRESULT CTranView::OnIMENotifyMsg(WPARAM wParam, LPARAM lParam)
{
    if (!IsIMEInPlace())
        return Default();
    OnIMENotify(m_hWnd, wParam, lParam);
    const LRESULT result = Default();
    if (m_posCaret != NULL) {
        InvertSelection(1);
        RedrawCaretItem(IMEGetStart());
        InvertSelection(0);
        OnSetCaret(0);
    }
    return result;
}

void CTranView::RedrawCaretItem(int nColumn)
{
    CUpdateData hint(GetSegList().GetAt(m_posCaret).m_nSegNum);
    OnUpdate(NULL, (LPARAM)nColumn << 16, &hint);
}

LRESULT CTranView::OnIMEControl(WPARAM, LPARAM)
{
    return Default();
}

void CTranView::SetIMECompFormPos()
{
    if (m_dwIMEProperty & (IME_PROP_AT_CARET | IME_PROP_SPECIAL_UI) || GetSafeHwnd() == NULL)
        return;
    HIMC hIMC = ImmGetContext(m_hWnd);
    if (hIMC == NULL)
        return;
    COMPOSITIONFORM form{};
    form.dwStyle = CFS_POINT;
    POINT caret{0, 0};
    ::GetCaretPos(&caret);
    form.ptCurrentPos = caret;
    ImmSetCompositionWindow(hIMC, &form);
    ImmReleaseContext(m_hWnd, hIMC);
}

void CTranView::TypeIMEResult()
{
    HIMC hIMC = ImmGetContext(m_hWnd);
    if (hIMC == NULL)
        return;
    // The length first, so that a long result arrives whole.
    const LONG bytes = ImmGetCompositionStringW(hIMC, GCS_RESULTSTR, NULL, 0);
    std::vector<WCHAR> text((size_t)(bytes > 0 ? bytes / 2 : 0), 0);
    if (bytes > 0)
        ImmGetCompositionStringW(hIMC, GCS_RESULTSTR, text.data(), (DWORD)bytes);
    ImmReleaseContext(m_hWnd, hIMC);
    for (WCHAR ch : text)
        OnUChar(ch, 1, 0);
}
