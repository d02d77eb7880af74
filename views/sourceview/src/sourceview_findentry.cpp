// CSourceView: opening the find dialog. The dialog is modeless and talks
// back through the registered find message (sourceview_find.cpp).
#include "views/sourceview.h"

#include "document/k63substdoc.h"
#include "views/findreplacedlg.h"

#include "sourceview_edit_ids.h"

#include <memory>

void CSourceView::DoFindReplace(BOOL bFindOnly, BOOL bReplaceAllowed)
{
    SetCodePage();
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc != NULL && pDoc->m_bFmtPaintMode && IsTranView()) {
        CString text, caption;
        text.LoadString(IDS_FIND_IN_FMTPASTE);
        caption.LoadString(IDS_FIND_CAPTION);
        ::MessageBoxA(GetSafeHwnd(), text, caption, MB_OK);
        return;
    }
    if (m_pFindDlg != NULL)
        return;

    std::unique_ptr<WCHAR[]> findWhat(GetFindString(1));
    const CUString replaceWith = m_strReplace;

    // The search starts from the selection (or the caret) both ways.
    if (m_posSelStart != NULL && m_posSelEnd != NULL) {
        NormalizeSelection(m_posSelStart, m_posSelEnd, m_nSelStart, m_nSelEnd);
        m_posFindFwd = m_posSelStart;
        m_nFindFwd = m_nSelStart;
        m_posFindBack = m_posSelEnd;
        m_nFindBack = m_nSelEnd;
    } else {
        m_posFindFwd = m_posFindBack = m_posCaret;
        m_nFindFwd = m_nFindBack = m_nCaretOffset;
    }

    DWORD flags = 0;
    if (m_bSearchDown)
        flags |= FR_DOWN;
    if (m_bMatchCase)
        flags |= FR_MATCHCASE;
    if (m_bWholeWord)
        flags |= FR_WHOLEWORD;
    if (bReplaceAllowed)
        flags |= FR_K63_REPLACE_ALLOWED;
    if (IsTranView())
        flags |= FR_K63_TRANSLATION_SIDE;

    // The dialog deletes itself when its window goes; the find message
    // clears m_pFindDlg then.
    auto* pDlg = new CFindReplaceDlg(GetLogFont());
    m_pFindDlg = pDlg;
    if (!pDlg->Create(bFindOnly, findWhat.get(), replaceWith.IsEmpty() ? NULL : (const WCHAR*)replaceWith, flags,
                      this)) {
        m_pFindDlg = NULL;
        delete pDlg;
    }
}

void CSourceView::OnFind()
{
    DoFindReplace(TRUE, FALSE);
}

void CSourceView::OnUpdateFind(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetNumSegments() > 0 && m_pFindDlg == NULL);
}
