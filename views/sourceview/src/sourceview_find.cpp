// CSourceView: finding text forward and backward (a match may run over
// several text items of one segment, never over two segments), wrapping
// around after asking, and replacing one or all matches.
#include "views/sourceview.h"

#include "document/k63substdoc.h"
#include "views/findreplacedlg.h"

#include "find_text.h"
#include "list_walk.h"
#include "sourceview_edit_ids.h"
#include "sourceview_edit_map.h"

#include <vector>

using listwalk::IsText;
using listwalk::NextText;
using listwalk::PrevText;

namespace {

// The document's messages about a search, owned by the find dialog when
// it is open.
int FindMessage(CWnd* pOwner, UINT nID, UINT nType, const char* pszCount = NULL)
{
    CString text, caption;
    text.LoadString(nID);
    caption.LoadString(IDS_FIND_CAPTION);
    // The count takes the place of "%1" in the resource text; messages without a count are shown
    // as loaded.
    if (pszCount != NULL)
        text.Replace("%1", pszCount);
    return ::MessageBoxA(pOwner != NULL ? pOwner->GetSafeHwnd() : NULL, text, caption, nType);
}

} // namespace

// The header's extern declaration gives this constant external linkage; without it a const at this
// level would be private to this source. The number is fetched once, during program start.
const UINT g_nSourceViewFindMessage = CFindReplaceDlg::FindReplaceMessage();

// Searches item by item from a start chosen by selection, caret or the last replacement. On
// success the match becomes the selection, with the caret at its far end in the search direction,
// and TRUE is returned. Offset f is where a forward search begins and b where a backward one
// begins. A hit m is the match's start going forward and its end going backward.
BOOL CSourceView::FindNext(int bDown, int bMatchCase, int bWholeWord, int bReplaceAll)
{
    // The comparison folds case by the rules of this view's language; the
    // process locale is not touched.
    const CFindText finder(GetLC(), bMatchCase, bWholeWord);
    const CUString what = m_strFind;
    const int nWhat = what.GetLength();
    if (nWhat == 0)
        return FALSE;
    CUndoSegList& list = GetSegList();
    const bool hasSel = m_posSelStart != NULL && m_posSelEnd != NULL;
    POSITION e = bDown ? m_posFindFwd : m_posFindBack;
    int b = m_nFindBack, f = m_nFindFwd;
    int bAsk = 0;
    if (bReplaceAll && e != NULL) {
        // Replace All resumes where the last replacement ended.
    } else if ((!hasSel && m_posCaret == NULL) || bReplaceAll) {
        // Replace All begins at the end of the list; so does a search with neither selection nor
        // caret, and as it covers the whole list, bAsk stays 0 and no wrapping is offered.
        e = bDown ? list.GetHeadPosition() : list.GetTailPosition();
        b = f = 0;
    } else {
        bAsk = 1;
        // A caret moved away from both ends of the selection takes precedence over it as the
        // starting point.
        const bool caretAtSelEnd = m_posCaret == NULL ||
                                   (m_posCaret == m_posSelStart && m_nCaretOffset == m_nSelStart) ||
                                   (m_posCaret == m_posSelEnd && m_nCaretOffset == m_nSelEnd);
        if (caretAtSelEnd && hasSel) {
            NormalizeSelection(m_posSelStart, m_posSelEnd, m_nSelStart, m_nSelEnd);
            // One character inside the selection, so that an overlapping
            // match is found ("aa" in "aaaa" after the first two).
            b = m_nSelStart + 1;
            // After a hit at 0 to 2, f is 1, so the next hit can be 1 to 3.
            f = m_nSelEnd - 1;
            e = bDown ? m_posSelEnd : m_posSelStart;
        } else {
            e = m_posCaret;
            b = f = m_nCaretOffset;
        }
        // At the far end of an item the search starts in the next one; past
        // the last one it runs off the end and asks about wrapping.
        if (!bDown && b == 0) {
            e = PrevText(list, e);
            b = e != NULL ? list.GetAt(e).m_strText.GetLength() : 0;
        } else if (bDown && e != NULL && f >= list.GetAt(e).m_strText.GetLength()) {
            e = NextText(list, e);
            f = 0;
        }
    }

    // An empty selection must not count as a match to be skipped, or a hit right at the caret
    // would be lost.
    const bool selNonEmpty = hasSel && (m_posSelStart != m_posSelEnd || m_nSelStart != m_nSelEnd);
    auto advance = [&](POSITION& pos) {
        if (bDown)
            list.GetNext(pos);
        else
            list.GetPrev(pos);
    };

    for (;;) {
        // The list is used up. ContinueFindOperation either sets e, b and f for another pass or
        // ends the search.
        if (e == NULL) {
            if (!ContinueFindOperation(list, e, bDown, bAsk, bReplaceAll, b, f))
                return FALSE;
            continue;
        }
        const POSITION here = e;
        const CSegment& item = list.GetAt(here);
        if (!IsText(item)) {
            advance(e);
            continue;
        }
        const CUString& text = item.m_strText;
        const int len = text.GetLength();
        int m = -1;
        if (bDown) {
            // A selection that ends at offset 0 of its last item has made f -1.
            if (f < 0)
                f = 0;
            m = finder.Find(text, f, 1, what);
            // For a single character selected at 0 to 1, f is 0 and finds it again. Moving f on by
            // the search length, to 1, gets past it; when that reaches the item's end, the item
            // holds nothing more.
            if (m >= 0 && m == m_nSelStart && here == m_posSelEnd && !bReplaceAll && selNonEmpty) {
                // The current selection found again: look behind it.
                if (f + nWhat <= len)
                    f += nWhat;
                m = f == len ? -1 : finder.Find(text, f, 1, what);
            }
        } else if (b < 0 || b > len + 1) {
            b = 0;
        } else {
            m = finder.Find(text, b, 0, what);
            // The same going backward, where a hit is known by its end. A b that has come down to
            // 0 is not handed to Find, since items not yet searched also start with 0.
            if (m >= 0 && m == m_nSelEnd && here == m_posSelStart && !bReplaceAll && selNonEmpty) {
                if (b - nWhat >= 0)
                    b -= nWhat;
                m = b == 0 ? -1 : finder.Find(text, b, 0, what);
            }
        }
        if (m < 0) {
            // Offsets belong to one item, so the next one starts afresh.
            b = f = 0;
            advance(e);
            continue;
        }

        POSITION startPos = here, endPos = here;
        int startOff = 0, endOff = 0;
        bool complete = false;
        // The match lies wholly in this item if enough characters follow m, or precede it going
        // backward. A length of 3 with m at 4 fits an item of 10, as 4 to 7, but not one of 6,
        // where one character remains to be found.
        if (bDown && m + nWhat <= len) {
            startOff = m;
            endOff = m + nWhat;
            complete = true;
        } else if (!bDown && m >= nWhat) {
            startOff = m - nWhat;
            endOff = m;
            complete = true;
        } else {
            // A partial match at the item's far end goes on into the next
            // text items of the same segment, passing over tags.
            CUString rest = bDown ? what.Mid(len - m) : what.Left(nWhat - m);
            if (bDown)
                startOff = m;
            else
                endOff = m;
            POSITION p = here;
            advance(p);
            while (p != NULL) {
                const CSegment& next = list.GetAt(p);
                // The match may not cross into another segment.
                if (next.m_nSegNum != item.m_nSegNum)
                    break;
                const int n = next.m_strText.GetLength();
                if (!IsText(next) || n == 0) {
                    advance(p);
                    continue;
                }
                // The remainder must join without a gap, so forward it has to be found at the
                // start of the next item and backward at its end, n.
                if (finder.Find(next.m_strText, 0, bDown, rest) != (bDown ? 0 : n))
                    break;
                const int r = rest.GetLength();
                // The remainder ends in this item. Going backward, 3 characters left and an item
                // of 10 put the start at 7.
                if (r <= n) {
                    if (bDown) {
                        endPos = p;
                        endOff = r;
                    } else {
                        startPos = p;
                        startOff = n - r;
                    }
                    complete = true;
                    break;
                }
                // The whole item was used up by the match; going on, only the characters not yet
                // matched are kept.
                rest = bDown ? rest.Mid(n) : rest.Left(r - n);
                advance(p);
            }
        }
        // A match touching an item's edge may continue a word of the neighbouring item, which the
        // finder, given one item's text, cannot see. NULL marks a side that lies inside its item
        // and needs no such check.
        if (complete && bWholeWord) {
            const POSITION before = startOff == 0 ? startPos : NULL;
            const POSITION after = endOff == list.GetAt(endPos).m_strText.GetLength() ? endPos : NULL;
            complete = IsValidWordFind(before, after) != FALSE;
        }
        if (!complete) {
            // Later matches in the same item are still looked for.
            if (bDown && m + 1 < len) {
                f = m + 1;
            } else if (!bDown && m - 1 > 0) {
                b = m - 1;
            } else {
                b = f = 0;
                advance(e);
            }
            continue;
        }

        m_posSelStart = startPos;
        m_nSelStart = startOff;
        m_posSelEnd = endPos;
        m_nSelEnd = endOff;
        m_posCaret = bDown ? endPos : startPos;
        m_nCaretOffset = bDown ? endOff : startOff;
        // Replace All resumes from the forward pair. It points one character behind the match's
        // start until OnFindMsg sets it behind the inserted text.
        m_posFindFwd = startPos;
        m_nFindFwd = startOff + 1;
        m_posFindBack = endPos;
        m_nFindBack = endOff;
        // Replace All skips the display for each match; OnFindMsg refreshes the view once at the
        // end.
        if (!bReplaceAll && GetSafeHwnd() != NULL) {
            DisplaySegment(item.m_nSegNum);
            Invalidate(FALSE);
            UpdateWindow();
            OnSetCaret(1);
        }
        return TRUE;
    }
}

// Called when the search has run off the list. TRUE means that pos and the offsets are set for
// another pass from the opposite end.
BOOL CSourceView::ContinueFindOperation(CUndoSegList& list, POSITION& pos, int bDown, int& bAsk, int bReplaceAll,
                                        int& nBack, int& nFwd)
{
    pos = NULL;
    // Replace All never wraps, which ends the loop in OnFindMsg and keeps it from going over its
    // own replacements.
    if (bReplaceAll)
        return FALSE;
    if (!bAsk) {
        FindMessage(m_pFindDlg, IDS_FIND_NOT_FOUND, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    const int answer = FindMessage(m_pFindDlg, bDown ? IDS_FIND_END_REACHED : IDS_FIND_START_REACHED,
                                   MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES) {
        pos = bDown ? list.GetHeadPosition() : list.GetTailPosition();
        nBack = nFwd = 0;
        // Only one wrap is offered: reaching the end again then reports that nothing was found.
        bAsk = 0;
        return pos != NULL;
    }
    // An answer of 0 means the message box could not be shown, and the selection is kept.
    if (answer != 0) {
        // No: the search ends and the old selection goes.
        m_posSelStart = m_posSelEnd = NULL;
        if (GetSafeHwnd() != NULL)
            Invalidate(FALSE);
    }
    return FALSE;
}

// Looks at the nearest text item on each given side, within the same segment. A match "cat" ending
// its item is refused when the next text item begins with "s", and accepted when it begins with a
// separator, is empty or belongs to another segment.
BOOL CSourceView::IsValidWordFind(POSITION posBefore, POSITION posAfter)
{
    CUndoSegList& list = GetSegList();
    if (posBefore != NULL) {
        const LONG seg = list.GetAt(posBefore).m_nSegNum;
        const POSITION p = PrevText(list, posBefore);
        if (p != NULL && list.GetAt(p).m_nSegNum == seg) {
            const CUString& t = list.GetAt(p).m_strText;
            if (!t.IsEmpty() && !CFindText::IsWordSeparator(t[t.GetLength() - 1]))
                return FALSE;
        }
    }
    if (posAfter != NULL) {
        const LONG seg = list.GetAt(posAfter).m_nSegNum;
        const POSITION p = NextText(list, posAfter);
        if (p != NULL && list.GetAt(p).m_nSegNum == seg) {
            const CUString& t = list.GetAt(p).m_strText;
            if (!t.IsEmpty() && !CFindText::IsWordSeparator(t[0]))
                return FALSE;
        }
    }
    return TRUE;
}

// Returns the selected text of the first selected segment, or on request the last search string if
// that is empty. The array comes from new[] and the caller must free it with delete[]; NULL means
// there is no text.
WCHAR* CSourceView::GetFindString(int bUseLast)
{
    CUString found;
    if (m_posSelStart != NULL && m_posSelEnd != NULL) {
        CUndoSegList& list = GetSegList();
        // Copies are put in order, so reading the text does not change the selection.
        POSITION s = m_posSelStart, e = m_posSelEnd;
        int so = m_nSelStart, eo = m_nSelEnd;
        NormalizeSelection(s, e, so, eo);
        const LONG seg = list.GetAt(s).m_nSegNum;
        for (POSITION p = s; p != NULL;) {
            const POSITION here = p;
            const CSegment& item = list.GetNext(p);
            if (item.m_nSegNum != seg)
                break;
            // A line or page break ends the text of a one-line search.
            const DWORD f = item.m_dwFlags;
            if ((f & SEG_MARK80) || (f & SEG_PAGEBREAK) || (f & 0x80000008) == 0x80000008)
                break;
            if (IsText(item)) {
                const int from = here == s ? so : 0;
                const int to = here == e ? eo : item.m_strText.GetLength();
                if (to > from)
                    found += item.m_strText.Mid(from, to - from);
            }
            if (here == e)
                break;
        }
    }
    if (found.IsEmpty() && bUseLast)
        found = m_strFind;
    if (found.IsEmpty())
        return NULL;
    WCHAR* copy = new WCHAR[found.GetLength() + 1];
    // The loop runs one step past the last character to write the terminating zero.
    for (int i = 0; i <= found.GetLength(); i++)
        copy[i] = i < found.GetLength() ? found[i] : 0;
    return copy;
}

// Handles one notification of the find dialog: its settings are copied into the view, then Replace
// All, Replace and Find Next are tried in that order. The stored settings also serve the find-next
// commands once the dialog is gone.
LRESULT CSourceView::OnFindMsg(WPARAM, LPARAM)
{
    CFindReplaceDlg* pDlg = m_pFindDlg;
    if (pDlg == NULL)
        return 0;
    // The pointer is dropped before anything else, so no later call reaches a dialog that is
    // closing.
    if (pDlg->IsTerminating()) {
        m_pFindDlg = NULL;
        return 0;
    }
    m_strFind = pDlg->GetFindString();
    m_bSearchDown = pDlg->SearchDown();
    m_bMatchCase = pDlg->MatchCase();
    m_bWholeWord = pDlg->MatchWholeWord();
    CK63SubstDoc* pDoc = GetSubstDoc();

    if (pDlg->ReplaceAll()) {
        m_strReplace = pDlg->GetReplaceString();
        // A null position makes the first FindNext begin at the head of the list instead of
        // resuming an earlier search.
        m_posFindFwd = NULL;
        m_nFindFwd = 0;
        m_posFindBack = NULL;
        m_nFindBack = 0;
        int count = 0;
        while (FindNext(1, m_bMatchCase, m_bWholeWord, 1)) {
            // A match in a locked segment stays and is not counted; the
            // search goes on one character behind its start.
            if (!CanEditSelection())
                continue;
            // These values are taken before ReplaceCurrent, which changes the selection.
            const bool oneItem = m_posSelStart == m_posSelEnd;
            const int start = m_nSelStart;
            const POSITION end = m_posSelEnd;
            ReplaceCurrent();
            count++;
            m_posFindFwd = end;
            // Resuming behind the new text keeps it from being searched: a start of 4 and a
            // replacement of 5 characters give 9. If the match spanned items, the search goes on
            // at the start of its last item.
            m_nFindFwd = oneItem ? start + m_strReplace.GetLength() : 0;
        }
        m_posSelStart = m_posSelEnd = NULL;
        OnUpdate(this, 0, NULL);
        // The undo level is marked once, after all replacements, and not at all when nothing
        // changed.
        if (pDoc != NULL && count > 0) {
            pDoc->SetModifiedFlag(TRUE);
            pDoc->MarkUndoLevel();
        }
        if (m_posCaret != NULL)
            DisplaySegment(GetSegList().GetAt(m_posCaret).m_nSegNum);
        if (GetSafeHwnd() != NULL) {
            UpdateWindow();
            OnSetCaret(1);
        }
        if (count == 0) {
            FindMessage(m_pFindDlg, IDS_FIND_NOT_FOUND, MB_OK | MB_ICONINFORMATION);
        } else {
            CString number;
            number.Format("%d", count);
            FindMessage(m_pFindDlg, IDS_FIND_REPLACED, MB_OK | MB_ICONINFORMATION, number);
        }
        return 0;
    }

    if (pDlg->ReplaceCurrent()) {
        m_strReplace = pDlg->GetReplaceString();
        WCHAR* selected = GetFindString(0);
        const CUString current = selected != NULL ? CUString(selected) : CUString();
        delete[] selected;
        const CFindText finder(GetLC(), m_bMatchCase, FALSE);
        // The selection is replaced only if it equals the search string under the chosen case
        // rule; equal lengths and a hit at 0 prove that. Otherwise this command merely finds the
        // next match.
        if (!current.IsEmpty() && current.GetLength() == m_strFind.GetLength() &&
            finder.Find(m_strFind, 0, 1, current) == 0) {
            // The positions and offset saved next must describe an ordered selection.
            NormalizeSelection(m_posSelStart, m_posSelEnd, m_nSelStart, m_nSelEnd);
            const POSITION s = m_posSelStart, e = m_posSelEnd;
            const int so = m_nSelStart;
            const int caretOffset = m_nCaretOffset;
            ReplaceCurrent();
            // The search goes on just behind (or before) the new text.
            m_posFindFwd = e;
            m_nFindFwd = s == e ? so + m_strReplace.GetLength() : 0;
            m_posFindBack = s;
            m_nFindBack = s == e ? so : so - 1;
            // FindNext goes one character back into the selection, so the offset is moved one
            // further to make up for it. A start of 4 and a replacement of 3 give 7, stored as 8,
            // and the search begins at 7. Backward, 4 is stored as 3 and the search begins at 4.
            if (m_bSearchDown)
                m_nFindFwd++;
            else
                m_nFindBack--;
            m_nSelEnd = m_nFindFwd;
            m_nSelStart = m_nFindBack;
            if (m_posSelStart != NULL && m_posSelEnd != NULL) {
                // With the caret at the selection's end, FindNext starts from the selection
                // offsets just set.
                m_posCaret = m_posSelEnd;
                m_nCaretOffset = m_nSelEnd;
            } else {
                m_nCaretOffset = caretOffset;
            }
            OnUpdate(this, 0, NULL);
            if (pDoc != NULL) {
                pDoc->SetModifiedFlag(TRUE);
                pDoc->MarkUndoLevel();
            }
        }
        // Runs whether or not a replacement took place, so the next match is shown either way.
        FindNext(m_bSearchDown, m_bMatchCase, m_bWholeWord, 0);
        return 0;
    }

    if (pDlg->FindNext())
        FindNext(m_bSearchDown, m_bMatchCase, m_bWholeWord, 0);
    return 0;
}

void CSourceView::OnFindnext()
{
    if (m_posCaret != NULL)
        FindNext(m_bSearchDown, m_bMatchCase, m_bWholeWord, 0);
}

void CSourceView::OnFindnextReverse()
{
    // The direction is reversed for this call only; the stored one stays as the dialog set it.
    if (m_posCaret != NULL)
        FindNext(!m_bSearchDown, m_bMatchCase, m_bWholeWord, 0);
}

void CSourceView::OnUpdateFindnext(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_strFind.IsEmpty());
}

// Replaces the selection with the dialog's current text and does nothing without a dialog. The
// caller has to mark the document modified and close the undo level, so that Replace All can do
// both once.
void CSourceView::ReplaceCurrent()
{
    if (m_pFindDlg == NULL)
        return;
    if (!CanEditSelection()) {
        ::MessageBeep(0);
        return;
    }
    m_strReplace = m_pFindDlg->GetReplaceString();
    // An empty replacement deletes the match.
    if (m_strReplace.IsEmpty()) {
        DeleteSelection(0, 1);
        return;
    }
    // A copy lends its buffer, so m_strReplace stays intact for OnFindMsg, which reads its length
    // afterwards. ReleaseBuffer has to follow before the copy is used as a string again.
    CUString text = m_strReplace;
    ReplaceSelection(text.GetBuffer(text.GetLength()), 1);
    text.ReleaseBuffer();
}
