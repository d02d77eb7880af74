// CSourceView: the context menu of the segment views, copying the source
// segment into the translation, the debug word count, the overwrite
// indicator, removing formatting in format-paste mode and small queries.
#include "views/sourceview.h"

#include "document/k63substdoc.h"
#include "document/tmsegdata.h"
#include "textcore/cmnsettings.h"
#include "textcore/consistency.h"
#include "textcore/wordcount.h"
#include "win/nls.h"

#include "sourceview_ids.h"

#include <cstdlib>

// Opens the first submenu of the context menu resource, and only in source and translation views;
// the view type is tested as a bit mask.
void CSourceView::OnContextMenu(CWnd*, CPoint point)
{
    if (!(GetViewType() & (VIEW_SOURCE | VIEW_TRAN)))
        return;
    if (point.x == -1 && point.y == -1) {
        // The menu key: the menu opens at the caret.
        point = m_ptCaret;
        // The caret is kept in client coordinates, while TrackPopupMenu expects screen
        // coordinates.
        ClientToScreen(&point);
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_EDIT_CONTEXT_MENU))
        return;
    // The popup belongs to menu, which must stay alive until TrackPopupMenu returns.
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == NULL)
        return;
    // The main window routes the chosen command to the active view.
    CWnd* pOwner = AfxGetMainWnd() != NULL ? AfxGetMainWnd() : this;
    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, pOwner);
}

namespace {

// The segment of the caret in the document's translation view; -1 when
// there is none.
long TranslationCaretSegment(CK63SubstDoc* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != NULL) {
        // Views of other classes give a null pointer here and are skipped; the first translation
        // view with a caret decides.
        auto* pView = dynamic_cast<CSourceView*>(pDoc->GetNextView(pos));
        if (pView != NULL && pView->GetViewType() == CSourceView::VIEW_TRAN && pView->m_posCaret != NULL)
            return pView->GetSegList().GetAt(pView->m_posCaret).m_nSegNum;
    }
    return -1;
}

// Replaces the translation of the caret's segment by the source segment and then repairs carets,
// views and undo state. bKeepTranslated is handed on to InsertIntoTranslation and is all that
// tells the two copy commands apart.
void CopySourceToTranslation(CK63SubstDoc* pDoc, int bKeepTranslated)
{
    if (pDoc == NULL)
        return;
    CArray<CTMSegData, CTMSegData&> hits;
    // The number has to be read before the insertion, because afterwards the caret's position no
    // longer names a living item.
    const long nSeg = TranslationCaretSegment(pDoc);
    if (!pDoc->InsertIntoTranslation(pDoc->m_SourceSegList, hits, 1, nSeg, nSeg, bKeepTranslated))
        return;
    // The segment's old items are gone, the caret's among them: it goes to
    // the start of the copied text.
    for (POSITION pos = pDoc->GetFirstViewPosition(); pos != NULL;) {
        auto* pView = dynamic_cast<CSourceView*>(pDoc->GetNextView(pos));
        if (pView != NULL && pView->GetViewType() == CSourceView::VIEW_TRAN && pView->m_posCaret != NULL) {
            // The stale position is dropped first, so that SetCaretSegment does not start from a
            // removed item.
            pView->m_posCaret = NULL;
            pView->SetCaretSegment((int)nSeg, TRUE);
        }
    }
    // An insertion that returned FALSE has left already, so the document is marked modified,
    // checked, redrawn and given an undo level only after a real copy.
    pDoc->SetModifiedFlag(TRUE);
    ConsistencyCheck(pDoc->m_TranSegList);
    pDoc->UpdateAllViews(NULL, 0, NULL);
    pDoc->MarkUndoLevel();
}

void UpdateCopySource(CK63SubstDoc* pDoc, CCmdUI* pCmdUI)
{
    // Both copy commands need a document, items in the source and translation lists, and an
    // editable current segment.
    pCmdUI->Enable(pDoc != NULL && !pDoc->m_SourceSegList.IsEmpty() && !pDoc->m_TranSegList.IsEmpty() &&
                   pDoc->CanEditCurrent());
}

} // namespace

void CSourceView::OnEditCopySrcToTran()
{
    CopySourceToTranslation(GetSubstDoc(), 0);
}

void CSourceView::OnEditCopySrcFrmtToTran()
{
    CopySourceToTranslation(GetSubstDoc(), 1);
}

void CSourceView::OnUpdateEditCopySrcToTran(CCmdUI* pCmdUI)
{
    UpdateCopySource(GetSubstDoc(), pCmdUI);
}

void CSourceView::OnUpdateEditCopySrcFrmtToTran(CCmdUI* pCmdUI)
{
    UpdateCopySource(GetSubstDoc(), pCmdUI);
}

void CSourceView::OnDebugCountWords()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return;
    // Lines are joined with a space rather than a line break, so the last word of one line and the
    // first of the next stay apart.
    const CUString text = GetSelectedText(0);
    const bool tran = IsTranView();
    // Language and code page must come from the same side of the document as the text, hence the
    // same test for both.
    const int words = NewCountWords(text, tran ? pDoc->m_strTargetLang : pDoc->m_strSourceLang,
                                    tran ? pDoc->m_nTargetCP : pDoc->m_nSourceCP, 0);
    CString format, message;
    format.LoadString(IDS_NUMBER_OF_WORDS);
    // The resource string must hold exactly one integer placeholder, to match words.
    message.Format(format, words);
    AfxMessageBox(message, MB_ICONINFORMATION);
}

void CSourceView::OnUpdateOvrIndicator(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bOverwrite);
}

void CSourceView::SetTextLockColour(CDC*, long) {}

// Paints the whole background itself and returns TRUE on each path, so that Windows does not erase
// it again.
BOOL CSourceView::OnEraseBkgnd(CDC* pDC)
{
    // Brush and pen are made together at the first erase and then reused. Only the brush is
    // tested, so whoever drops one must drop both.
    if (!m_pBkBrush) {
        m_pBkBrush = std::make_unique<CBrush>(::GetSysColor(COLOR_WINDOW));
        m_pBkPen = std::make_unique<CPen>(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOW));
    }
    CRect client;
    GetClientRect(client);
    CK63SubstDoc* pDoc = GetSubstDoc();
    // Without a document or any source items the view shows the empty workspace colour, and no
    // number column.
    if (pDoc == NULL || pDoc->m_SourceSegList.IsEmpty()) {
        CBrush workspace(::GetSysColor(COLOR_APPWORKSPACE));
        pDC->FillRect(client, &workspace);
        return TRUE;
    }
    if (m_bSingleSegment) {
        pDC->FillRect(client, m_pBkBrush.get());
        return TRUE;
    }
    // The text area starts where the number column ends. FillRect leaves out the right edge, so
    // the two fills neither overlap nor leave a gap.
    pDC->FillRect(CRect(NUMBER_COLUMN_WIDTH, client.top, client.right, client.bottom), m_pBkBrush.get());
    CBrush face(::GetSysColor(COLOR_BTNFACE));
    pDC->FillRect(CRect(0, client.top, NUMBER_COLUMN_WIDTH, client.bottom), &face);
    return TRUE;
}

// Acts only in format-paste mode with both ends of the format range set. FALSE means that nothing
// was done; TRUE comes back even when no other translation view exists.
BOOL CSourceView::RemoveSelectedFormatting()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL || pDoc->m_posFmtPaintStart == NULL || pDoc->m_posFmtPaintEnd == NULL || !pDoc->m_bFmtPaintMode)
        return FALSE;
    // The setting defaults to 0, so the function is off until it is switched on.
    if (GetCmnSettingsInt("AllowFormatClone", 0) == 0) {
        ::MessageBeep(0);
        return FALSE;
    }
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != NULL) {
        auto* pView = dynamic_cast<CSourceView*>(pDoc->GetNextView(pos));
        // This view is left out: RemoveNextFormat runs in the other translation views.
        if (pView != NULL && pView != this && pView->GetViewType() == VIEW_TRAN)
            pView->RemoveNextFormat();
    }
    return TRUE;
}

UINT CSourceView::GetLocaleCodePage()
{
    // The low word of the keyboard layout handle is the language identifier, from which a locale
    // with default sorting is made. Its code page arrives as digits, so "1252" becomes 1252; a
    // failed query gives 0.
    const LCID lcid = MAKELCID(LOWORD((UINT_PTR)::GetKeyboardLayout(0)), SORT_DEFAULT);
    char text[10] = "";
    if (GetLocaleInfoA(lcid, LOCALE_IDEFAULTANSICODEPAGE, text, sizeof text) <= 0)
        return 0;
    return (UINT)std::strtoul(text, NULL, 10);
}

BYTE CSourceView::GetCharset()
{
    return GetLogFont().lfCharSet;
}
