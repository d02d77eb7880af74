// CTranView: Paste, Paste Multibyte and Cut change the translation through
// the base view's selection operations; Find and Replace open the base
// view's dialog with replacing allowed.
#include "views/tranview.h"

#include "document/k63substdoc.h"
#include "afxui/afxole.h"
#include "textcore/ustring.h"
#include "textcore/zefconv.h"
#include "win/system.h"

#include <cstring>
#include <vector>

namespace {

// The text of one clipboard format as UTF-16 with its terminator; empty
// when the format is missing, cannot be locked or holds no text.
std::vector<WCHAR> UnicodeText(COleDataObject& data)
{
    // GetGlobalData hands over the block, so it has to be freed here on each path that got one,
    // whether or not it could be locked.
    HGLOBAL h = data.GetGlobalData(CF_UNICODETEXT);
    if (h == NULL)
        return {};
    std::vector<WCHAR> text;
    if (const auto* p = static_cast<const WCHAR*>(GlobalLock(h))) {
        // The scan stops at the end of the block even when no terminator is found; an odd last
        // byte drops out in the division.
        const size_t max = GlobalSize(h) / sizeof(WCHAR);
        size_t n = 0;
        while (n < max && p[n] != 0)
            n++;
        text.assign(p, p + n);
        GlobalUnlock(h);
    }
    GlobalFree(h);
    // The terminator is added only to real text, so that empty() still tells the caller that there
    // was nothing to paste.
    if (!text.empty())
        text.push_back(0);
    return text;
}

std::vector<WCHAR> EightBitText(COleDataObject& data, UINT codePage)
{
    HGLOBAL h = data.GetGlobalData(CF_TEXT);
    if (h == NULL)
        return {};
    std::vector<WCHAR> text;
    if (const auto* p = static_cast<const char*>(GlobalLock(h))) {
        const size_t max = GlobalSize(h);
        const int n = (int)strnlen(p, max);
        // The first call only counts. An explicit length leaves the terminator out of that count,
        // so five ASCII characters give 5 and the buffer gets 6, the last of which stays zero from
        // resize.
        const int wide = n > 0 ? zefMultiByteToWideChar(codePage, 0, p, n, NULL, 0) : 0;
        if (wide > 0) {
            text.resize((size_t)wide + 1);
            // A second result that differs from the count would leave part of the buffer unfilled,
            // so the text is dropped.
            if (zefMultiByteToWideChar(codePage, 0, p, n, text.data(), wide) != wide)
                text.clear();
        }
        GlobalUnlock(h);
    }
    GlobalFree(h);
    return text;
}

} // namespace

// Both paste commands come here. The checks run before the clipboard is read, and the document is
// marked as changed only after text was found and put in.
void CTranView::PasteClipboard(BOOL bMultibyte)
{
    if (!CanEditSelection()) {
        ::MessageBeep(0);
        return;
    }
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (m_posCaret == NULL || pDoc == NULL)
        return;
    if (!CaretToSegmentText()) {
        ::MessageBeep(0);
        return;
    }
    InvertSelection(FALSE);
    SetCodePage();
    COleDataObject data;
    data.AttachClipboard();
    std::vector<WCHAR> text;
    if (bMultibyte) {
        // Bytes another program wrote in the translation's code page read
        // right even when that is not the system's.
        g_mbcp = GetCodePage();
        text = EightBitText(data, g_mbcp);
        SetCodePage();
    } else {
        // Unicode text is preferred, and the eight-bit text is read only when that gives nothing.
        // The multibyte branch skips Unicode, because its purpose is to read the raw bytes in a
        // chosen code page.
        text = UnicodeText(data);
        if (text.empty())
            text = EightBitText(data, g_mbcp);
    }
    if (text.empty()) {
        ::MessageBeep(0);
        return;
    }
    ReplaceSelection(text.data(), FALSE);
    OnUpdate(this, 0, NULL);
    pDoc->SetModifiedFlag(TRUE);
    OnSetCaret(TRUE);
    // One undo level is closed for the whole paste, including the removal of the text it replaced.
    pDoc->MarkUndoLevel();
    m_posSelStart = m_posSelEnd = NULL;
}

void CTranView::OnEditPaste()
{
    PasteClipboard(FALSE);
}

void CTranView::OnEditPasteMultibyte()
{
    PasteClipboard(TRUE);
}

void CTranView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    BOOL enable = m_posCaret != NULL && pDoc != NULL && !pDoc->m_bTMBusy;
    // The clipboard is looked at only when the cheaper tests have passed, as update handlers run
    // often. Either format will do, and both paste commands share this handler.
    if (enable) {
        COleDataObject data;
        data.AttachClipboard();
        enable = data.IsDataAvailable(CF_TEXT) || data.IsDataAvailable(CF_UNICODETEXT);
    }
    pCmdUI->Enable(enable && CanEditSelection());
}

void CTranView::OnEditCut()
{
    if (!CanEditSelection()) {
        ::MessageBeep(0);
        return;
    }
    // The copy comes first, so if it fails the text stays in the document.
    if (!CopySelection(FALSE))
        return;
    DeleteSelection(FALSE, TRUE);
    if (CK63SubstDoc* pDoc = GetSubstDoc())
        pDoc->MarkUndoLevel();
}

void CTranView::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    // Two set ends are not enough: the same item with offsets 3 and 3 is an empty selection, with
    // 3 and 5 it holds two characters.
    const BOOL selection = m_posSelStart != NULL && m_posSelEnd != NULL &&
        !(m_posSelStart == m_posSelEnd && m_nSelStart == m_nSelEnd);
    pCmdUI->Enable(selection && pDoc != NULL && !pDoc->m_bTMBusy && CanEditSelection());
}

void CTranView::OnFind()
{
    DoFindReplace(TRUE, TRUE);
}

void CTranView::OnFindreplace()
{
    DoFindReplace(FALSE, TRUE);
}

void CTranView::OnUpdateFindreplace(CCmdUI* pCmdUI)
{
    // With a dialog already open the command is disabled, so a second one cannot be started from
    // it.
    pCmdUI->Enable(!GetSegList().IsEmpty() && m_pFindDlg == NULL);
}
