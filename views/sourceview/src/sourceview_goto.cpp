// CSourceView: going to a segment by number or by the state of its
// translation, the document's goto marker, and the alignment go-to.
#include "views/sourceview.h"

#include "document/k63substdoc.h"
#include "document/updatedata.h"
#include "textcore/segnav.h"
#include "views/gotodlg.h"

#include "dialogs_editor.h"
#include "list_walk.h"

using listwalk::IsText;

namespace {

// The two masks share no bit. GotoNext uses them to tell which pane it runs in and to find the
// other one.
constexpr long SOURCE_SIDE_TYPES = 0x405;
constexpr long TRANSLATION_SIDE_TYPES = 0x80a;
constexpr DWORD SEG_STRING_TAG = 0x80000; // opens or closes a string of a MIF document
constexpr int LONG_STRING_BYTES = 255;

// Whether a segment of these data flags and score is of one of the kinds.
bool Qualifies(LONG flags, double score, WORD kinds)
{
    // The kinds are combined, and one match is enough. An unconfirmed segment counts as
    // untranslated at score 0, fuzzy at 75 and exact at 100. A confirmed one is translated
    // whatever its score, and the edited flag is tested apart from all this.
    const bool confirmed = (flags & SD_ACCEPTED) != 0;
    if ((kinds & CSourceView::GOTO_UNTRANSLATED) && !confirmed && score != 100.0 && score <= 0.0)
        return true;
    if ((kinds & CSourceView::GOTO_FUZZY) && !confirmed && score != 100.0 && score > 0.0)
        return true;
    if ((kinds & CSourceView::GOTO_EXACT) && !confirmed && score == 100.0)
        return true;
    if ((kinds & CSourceView::GOTO_TRANSLATED) && confirmed)
        return true;
    return (kinds & CSourceView::GOTO_EDITED) && (flags & SD_EDITED);
}

} // namespace

// The window is destroyed before the object, and a dialog whose window was never created is just
// deleted. The dialog must therefore not delete itself when its window goes.
void CSourceView::GotoDlgDeleter::operator()(CGotoDlg* pDlg) const
{
    if (pDlg->GetSafeHwnd() != NULL)
        pDlg->DestroyWindow();
    delete pDlg;
}

long CSourceView::GetMaxSegments()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? pDoc->m_nSourceSegs : 0;
}

// The value -1 stands for no marker, and is also returned without a document.
long CSourceView::GetSegGotoMarker()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? pDoc->m_nSourceGotoMarker : -1;
}

void CSourceView::SetSegGotoMarker(long nSeg)
{
    if (CK63SubstDoc* pDoc = GetSubstDoc()) {
        pDoc->m_nSourceGotoMarker = nSeg;
        // The marker counts as document content, so setting or clearing it marks the document as
        // modified.
        pDoc->SetModifiedFlag(TRUE);
    }
}

void CSourceView::MoveCaretToSegment(long nSeg)
{
    CUndoSegList& list = GetSegList();
    POSITION pos = FindSegment(list, NULL, nSeg);
    while (pos != NULL && list.GetAt(pos).m_nSegNum == nSeg && !IsText(list.GetAt(pos)))
        list.GetNext(pos);
    // The walk may have run into the next segment. A segment that is absent or holds no text item
    // leaves the caret alone.
    if (pos == NULL || list.GetAt(pos).m_nSegNum != nSeg)
        return;
    m_posCaret = pos;
    m_nCaretOffset = 0;
    OnSetCaret(0);
}

// Returns the number of the segment found, or 0 for none. With bReturnOnly neither the display nor
// the caret changes; an nFromSeg of 0 means starting at the caret.
long CSourceView::GotoNext(WORD wKinds, int bForward, int bReturnOnly, long nFromSeg)
{
    CUndoSegList& list = GetSegList();
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return 0;

    if (GetViewType() & SOURCE_SIDE_TYPES) {
        // The states belong to the translation: its view finds the segment
        // and both panes go there.
        const long current = m_posCaret != NULL ? list.GetAt(m_posCaret).m_nSegNum : 1;
        for (POSITION pos = pDoc->GetFirstViewPosition(); pos != NULL;) {
            auto* pView = dynamic_cast<CSourceView*>(pDoc->GetNextView(pos));
            if (pView == NULL || pView == this || !(pView->GetViewType() & TRANSLATION_SIDE_TYPES))
                continue;
            // The translation view is asked only for the number, starting from this view's
            // segment, and the move is made from here. The first view that fits decides, even if
            // its answer is 0.
            const long n = pView->GotoNext(wKinds, bForward, 1, current);
            if (n > 0 && !bReturnOnly) {
                DisplaySegment(n);
                MoveCaretToSegment(n);
            }
            return n;
        }
        return 0;
    }

    // This kind takes over the search: when it is set, the score and flag kinds are not looked at.
    const bool longStrings = (wKinds & GOTO_LONG_STRING) != 0;
    if (longStrings && pDoc->m_strDataType != "MIF")
        return 0;

    POSITION start = nFromSeg != 0 ? FindSegment(list, NULL, nFromSeg) : m_posCaret;
    // Stays -1 when there is no starting item, so that no segment is skipped as the current one.
    long current = -1;
    if (start == NULL)
        start = list.GetHeadPosition();
    else
        current = list.GetAt(start).m_nSegNum;
    CUndoSegDataArr& data = pDoc->m_SegDataArr;
    const UINT codePage = GetCodePage();

    // The first pass runs from the start to the end of the list, the second over the whole list
    // from the opposite end. Items of the current segment are passed over in both, so a match
    // found there alone gives 0.
    for (int pass = 0; pass < 2; pass++) {
        long bytes = 0;
        // A pass may begin in the middle of a string, so nothing is counted until a string tag has
        // been met.
        bool inString = false;
        POSITION pos = pass == 0 ? start : (bForward ? list.GetHeadPosition() : list.GetTailPosition());
        while (pos != NULL) {
            const POSITION here = pos;
            const CSegment& item = bForward ? list.GetNext(pos) : list.GetPrev(pos);
            if (longStrings && !IsText(item) && (item.m_dwFlags & SEG_STRING_TAG) && !(item.m_dwFlags & SEG_ANCHOR)) {
                const bool closing = (item.m_dwFlags & SEG_CLOSING) != 0;
                // Going backward, a string is entered through its closing tag and left through its
                // opening one.
                inString = bForward ? !closing : closing;
                bytes = 0;
                continue;
            }
            if (!IsText(item) || item.m_nSegNum == current)
                continue;
            bool found = false;
            if (!longStrings) {
                LONG flags = 0;
                double score = 0.0;
                // A segment without a data record is judged with no flags and score 0, which makes
                // it untranslated.
                if (item.m_nSegNum >= 0 && item.m_nSegNum <= data.GetUpperBound()) {
                    const CSegData& record = data.ElementAt(item.m_nSegNum);
                    flags = record.m_nFlags;
                    score = record.m_dScore;
                }
                found = Qualifies(flags, score, wKinds);
            } else if (inString) {
                const CUString& text = item.m_strText;
                // With no output buffer the call returns the bytes needed in the view's code page.
                // The sum runs on over items and segments until a string tag: items of 100, 100
                // and 100 bytes reach 300 at the third, whose segment is the one found. Exactly
                // 255 is not yet too long.
                bytes += ::WideCharToMultiByte(codePage, 0, text, text.GetLength(), NULL, 0, NULL, NULL);
                found = bytes > LONG_STRING_BYTES;
            }
            if (!found)
                continue;
            const long nSeg = item.m_nSegNum;
            if (bReturnOnly)
                return nSeg;
            DisplaySegment(nSeg);
            POSITION caret = here;
            if (!bForward) {
                // Backward the walk met the segment's last text item first.
                for (POSITION back = here; back != NULL;) {
                    // The walk goes on to the first item of another segment, so the caret ends on
                    // the segment's earliest text item, as it does in a forward search.
                    const POSITION at = back;
                    const CSegment& prev = list.GetPrev(back);
                    if (prev.m_nSegNum != nSeg)
                        break;
                    if (IsText(prev))
                        caret = at;
                }
            }
            m_posCaret = caret;
            m_nCaretOffset = 0;
            OnSetCaret(0);
            return nSeg;
        }
    }
    return 0;
}

void CSourceView::DisplayGotoDialog()
{
    // The new dialog is built first, then the deleter closes the previous one. If Create fails,
    // the object stays owned here until the next reset.
    m_pGotoDlg.reset(new CGotoDlg(this));
    if (m_pGotoDlg->Create(IDD_GOTO, this))
        m_pGotoDlg->ShowWindow(SW_SHOW);
}

void CSourceView::OnGoto()
{
    DisplayGotoDialog();
}

void CSourceView::OnGotoNext()
{
    // Without kinds the target is a fixed segment number, so this command and OnGotoPrev both go
    // to the same place.
    if (m_wGotoKinds == 0) {
        DisplaySegment(m_nGotoSegment);
        MoveCaretToSegment(m_nGotoSegment);
    } else {
        GotoNext(m_wGotoKinds, m_bGotoForward, 0, 0);
    }
}

void CSourceView::OnGotoPrev()
{
    if (m_wGotoKinds == 0) {
        DisplaySegment(m_nGotoSegment);
        MoveCaretToSegment(m_nGotoSegment);
    } else {
        // Previous means against the chosen direction: if that is backward, this searches forward.
        GotoNext(m_wGotoKinds, !m_bGotoForward, 0, 0);
    }
}

void CSourceView::OnGotoMarker()
{
    const long marker = GetSegGotoMarker();
    if (marker == -1)
        return;
    DisplayMarkerPage();
    DisplaySegment(marker);
    MoveCaretToSegment(marker);
}

void CSourceView::OnMarkGoto()
{
    // Read before the marker is overwritten, because the old cell has to be redrawn as well.
    const long old = GetSegGotoMarker();
    long current = 0;
    if (m_posCaret == NULL) {
        SetSegGotoMarker(-1);
    } else {
        current = GetSegList().GetAt(m_posCaret).m_nSegNum;
        // Marking the marked segment again removes the marker: with the marker on 12, a caret in
        // 12 gives -1 and a caret in 15 gives 15.
        SetSegGotoMarker(old == current ? -1 : current);
    }
    // Both number cells change colour.
    for (long n : {old, current}) {
        CUpdateData cell;
        cell.m_nFirst = n;
        OnUpdate(NULL, GetViewType() | HINT_SEGNUM, &cell);
    }
}

void CSourceView::OnUpdateGoto(CCmdUI* pCmdUI)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    pCmdUI->Enable(pDoc != NULL && !pDoc->m_SourceSegList.IsEmpty() && !pDoc->m_TranSegList.IsEmpty());
}

void CSourceView::OnAlignGoto()
{
    CAlignGotoDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    AlignGoto(dlg.m_nSegment);
}

void CSourceView::AlignGoto(UINT nSegment)
{
    const int n = GetNumSegments();
    CUndoSegList& list = GetSegList();
    long first = 0, last = 0;
    if (m_posSelStart != NULL && m_posSelEnd != NULL) {
        first = list.GetAt(m_posSelStart).m_nSegNum;
        last = list.GetAt(m_posSelEnd).m_nSegNum;
        // The selection may have been made backwards, while the redraw range needs its lower
        // number first.
        if (first > last)
            std::swap(first, last);
    }
    // The selection's segment numbers were taken above because they are still needed to redraw its
    // number cells.
    ClearSelection(0);
    // The target is held between 1 and the number of segments: with 40 segments, 57 becomes 40 and
    // 0 becomes 1.
    UINT target = nSegment > (UINT)n ? (UINT)n : nSegment;
    if (target < 1)
        target = 1;
    DisplaySegment((long)target);
    MoveCaretToSegment((long)target);
    auto visible = [&](long nSeg) { return nSeg >= m_nFirstDrawn && nSeg <= m_nLastDrawn; };
    // Tested after DisplaySegment, so it refers to what is drawn now. A first of 0 means there was
    // no selection.
    if (first > 0 && (visible(first) || visible(last))) {
        CUpdateData range;
        range.m_nFirst = first;
        range.m_nLast = last;
        OnUpdate(NULL, GetViewType() | HINT_SEGNUM, &range);
    }
    CUpdateData cell;
    cell.m_nFirst = (long)target;
    OnUpdate(NULL, GetViewType() | HINT_SEGNUM, &cell);
    // UpdateAllViews leaves out the sending view, whose own cells were refreshed by the OnUpdate
    // calls above.
    if (CK63SubstDoc* pDoc = GetSubstDoc())
        pDoc->UpdateAllViews(this, GetViewType() == 4 ? 0x10 : 0x20, NULL);
}
