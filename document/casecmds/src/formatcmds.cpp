// The bold, italic and underline commands and the document side of the case
// commands: the translation view does the editing.
#include "document/k63substdoc.h"

#include "afxui/winwindow.h"
#include "textcore/ustring.h"

// Carries out the format and case commands on the document side. Bold, italic and underline flip a
// state member and pass the format bit to the view sink, which edits the selection; ChangeCase is
// forwarded the same way. ChangeTranslationCase instead works on the translation list itself,
// converting text segments and recording the result as one undo level.
void CK63SubstDoc::FormatSelection(DWORD bits)
{
    if (!CanEditSelection()) {
        MessageBeep(0);
        return;
    }
    if (m_pViewSink)
        m_pViewSink->FormatSelection(bits);
}

void CK63SubstDoc::OnFormatBold()
{
    // Tested before the toggle, because the test inside FormatSelection would come after m_bBold
    // had already flipped.
    if (!CanEditSelection()) {
        MessageBeep(0);
        return;
    }
    m_bBold = !m_bBold;
    FormatSelection(SEG_BOLD);
}

void CK63SubstDoc::OnFormatItalic()
{
    if (!CanEditSelection()) {
        MessageBeep(0);
        return;
    }
    m_bItalic = !m_bItalic;
    FormatSelection(SEG_ITALIC);
}

void CK63SubstDoc::OnFormatUnderline()
{
    if (!CanEditSelection()) {
        MessageBeep(0);
        return;
    }
    m_bUnderline = !m_bUnderline;
    FormatSelection(SEG_UNDERLINE);
}

void CK63SubstDoc::GetFormatState(DWORD bit, int bState, BOOL& bChecked, BOOL& bEnabled)
{
    bChecked = bState != 0;
    // A format present in the selection is locked while its state is on, or whenever SEG_GROUP is
    // set.
    if ((m_dwSelFormat & bit) && (bState || (m_dwSelFormat & SEG_GROUP)))
        bEnabled = FALSE;
    else
        bEnabled = CanEditSelection() != 0;
}

void CK63SubstDoc::ChangeCase(DWORD code)
{
    if (m_pViewSink)
        m_pViewSink->ChangeCase(code);
}

// An nSeg of 0 converts all text segments, another value only those with that number.
void CK63SubstDoc::ChangeTranslationCase(DWORD code, long nSeg)
{
    bool bChanged = false;
    for (POSITION pos = m_TranSegList.GetHeadPosition(); pos != NULL;) {
        // GetNext moves pos on, so the element's own position is kept for the write.
        const POSITION here = pos;
        const CSegment& item = m_TranSegList.GetNext(pos);
        if (!(item.m_dwFlags & SEG_TEXT) || (nSeg != 0 && item.m_nSegNum != nSeg))
            continue;
        // Works on a copy, so unchanged segments are never opened for writing.
        CUString text = item.m_strText;
        ::ChangeCase(code, text, this);
        if (text == item.m_strText)
            continue;
        m_TranSegList.WriteGetAt(here).m_strText = text;
        bChanged = true;
    }
    if (!bChanged)
        return;
    // Marked once after the loop; without a change there is no undo level and no modified flag.
    MarkUndoLevel();
    SetModifiedFlag(TRUE);
    UpdateAllViews(NULL, GetViewTypes(0, 0) & 0xFFFF, NULL);
}
