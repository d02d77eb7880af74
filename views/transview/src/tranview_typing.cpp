// CTranView: keyboard editing. Characters are typed through the undoable
// operations of the translation list; Enter confirms a segment and moves
// on; Backspace and Delete never join two segments; a locked segment
// refuses every change with a beep.
#include "views/tranview.h"

#include "document/k63substdoc.h"
#include "afx/exceptions.h"
#include "document/tmclient.h"
#include "document/updatedata.h"
#include "textcore/segflags.h"
#include "textcore/zefconv.h"
#include "win/codepage.h"

#include <algorithm>
#include <vector>

namespace {

// After a confirmation: source views and the memory pane redraw the number
// cell; after a change of the format-paint bits: the source views do.
constexpr LPARAM HINT_CONFIRMED = HINT_SEGNUM | 0x41;
constexpr LPARAM HINT_FMTPAINT = HINT_SEGNUM | 0x01;
// A multibyte character of any code page is at most this long.
constexpr int MAX_CHAR_BYTES = 4;

bool IsTextItem(const CSegment& item)
{
    return (item.m_dwFlags & (SEG_TEXT | SEG_HIDDEN)) == SEG_TEXT;
}

bool ControlDown()
{
    return (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

bool ShiftDown()
{
    return (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// The document's active memory: the ODBC one when the document uses it.
bool IsMemoryOpen(CK63SubstDoc& doc)
{
    try {
        if (doc.m_bODBC)
            return doc.m_pTMOObj != NULL && doc.m_pTMOObj->IsOpen();
        return doc.m_pTMObj != NULL && doc.m_pTMObj->IsOpen();
    } catch (CException* e) {
        // A memory that cannot answer takes no update.
        e->Delete();
        return false;
    }
}

// Whether UTF-8 bytes that do not convert are the start of a character
// whose other bytes are still to come.
bool IsIncompleteUtf8(const char* bytes, int n)
{
    const unsigned char lead = (unsigned char)bytes[0];
    const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
        : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || n >= length)
        return false;
    for (int i = 1; i < n; i++)
        if (((unsigned char)bytes[i] & 0xC0) != 0x80)
            return false;
    return true;
}

// The wide characters of bytes, or none when they do not convert whole.
std::vector<WCHAR> Convert(UINT codePage, const char* bytes, int n)
{
    const int wide = zefMultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, n, NULL, 0);
    if (wide <= 0)
        return {};
    std::vector<WCHAR> out((size_t)wide);
    if (zefMultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, n, out.data(), wide) != wide)
        return {};
    return out;
}

} // namespace


BOOL CTranView::CaretToSegmentText()
{
    if (m_posCaret == NULL)
        return FALSE;
    CUndoSegList& list = GetSegList();
    const CSegment& at = list.GetAt(m_posCaret);
    if (IsTextItem(at))
        return TRUE;
    // Outwards one item at a time; at equal distance the text after wins,
    // as a tag opens the text it stands before.
    const long nSeg = at.m_nSegNum;
    POSITION after = m_posCaret, before = m_posCaret;
    list.GetNext(after);
    list.GetPrev(before);
    POSITION found = NULL;
    bool foundAfter = false;
    while (found == NULL && (after != NULL || before != NULL)) {
        if (after != NULL) {
            const CSegment& item = list.GetAt(after);
            if (item.m_nSegNum != nSeg)
                after = NULL;
            else if (IsTextItem(item)) {
                found = after;
                foundAfter = true;
            } else {
                list.GetNext(after);
            }
        }
        if (found == NULL && before != NULL) {
            const CSegment& item = list.GetAt(before);
            if (item.m_nSegNum != nSeg)
                before = NULL;
            else if (IsTextItem(item))
                found = before;
            else
                list.GetPrev(before);
        }
    }
    if (found == NULL)
        return FALSE;
    m_posCaret = found;
    m_nCaretOffset = foundAfter ? 0 : list.GetAt(found).m_strText.GetLength();
    if (GetSafeHwnd() != NULL)
        m_ptCaret = GetTextPos(m_posCaret, m_nCaretOffset, -1);
    return TRUE;
}

void CTranView::RefreshFormatPaint(long nSeg, int nKnown, BOOL bSetOnly)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    const int required = nKnown >= 0 ? nKnown : pDoc->IsFmtPaintRequired(nSeg, NULL, NULL, NULL);
    const LONG both = SD_FMTPAINT | SD_FMTPAINTSEEN;
    bool changed = false;
    if (nSeg > pDoc->m_SegDataArr.GetUpperBound()) {
        if (required) {
            CSegData data;
            data.m_nFlags = both;
            pDoc->m_SegDataArr.SetAtGrow((int)nSeg, data);
            changed = true;
        }
    } else {
        const LONG flags = pDoc->m_SegDataArr.ElementAt((int)nSeg).m_nFlags;
        if (!(flags & SD_FMTPAINT) && required) {
            pDoc->m_SegDataArr.WriteElementAt((int)nSeg).m_nFlags |= both;
            changed = true;
        } else if ((flags & SD_FMTPAINT) && !required && !bSetOnly) {
            pDoc->m_SegDataArr.WriteElementAt((int)nSeg).m_nFlags &= ~both;
            changed = true;
        }
    }
    if (changed) {
        CUpdateData hint(nSeg);
        pDoc->UpdateAllViews(this, HINT_FMTPAINT, &hint);
    }
}

void CTranView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_bCharProduced) {
        CView::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    if (nChar < 0x20 && nChar != 8 && nChar != 9 && nChar != 13) {
        ::MessageBeep(0);
        return;
    }
    CView::OnChar(nChar, nRepCnt, nFlags);
    if (nChar > 0xFF) {
        // A whole UTF-16 unit, as a window that takes Unicode receives it.
        OnUChar(nChar, nRepCnt, nFlags);
        return;
    }
    if (m_strPendingInput.GetLength() > 20)
        m_strPendingInput = m_strPendingInput.Mid(1);
    m_strPendingInput += (char)(nChar & 0xFF);
    TypePendingBytes(nFlags);
}

void CTranView::TypePendingBytes(UINT nFlags)
{
    const UINT codePage = m_nKeyboardCP == CP_UTF8 ? 0 : m_nKeyboardCP;
    while (!m_strPendingInput.IsEmpty()) {
        const CString bytes = m_strPendingInput;
        const int n = bytes.GetLength();
        std::vector<WCHAR> wide = Convert(codePage, bytes, n);
        int used = n;
        if (wide.empty()) {
            // Not one whole text: type the longest part that is; what
            // follows may be a character still arriving.
            for (used = n - 1; used > 0; used--) {
                wide = Convert(codePage, bytes, used);
                if (!wide.empty())
                    break;
            }
        }
        if (wide.empty()) {
            // Bytes that cannot begin a character would hold back every
            // key typed after them: they go once no character can be
            // waiting to complete.
            const bool utf8 = (codePage == 0 ? GetACP() : codePage) == CP_UTF8;
            if (utf8 ? IsIncompleteUtf8(bytes, n) : n < MAX_CHAR_BYTES)
                return;
            m_strPendingInput = bytes.Mid(1);
            continue;
        }
        m_strPendingInput = bytes.Mid(used);
        const CString rest = m_strPendingInput;
        for (WCHAR ch : wide)
            OnUChar(ch, 1, nFlags);
        m_strPendingInput = rest;
        if (used == n)
            return;
    }
}

void CTranView::OnUChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nFlags;
    m_strPendingInput.Empty();
    if (nChar < 0x20 && nChar != 8 && nChar != 9 && nChar != 13) {
        ::MessageBeep(0);
        return;
    }
    SetCodePage();
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return;
    ClampToText();
    CUndoSegList& list = GetSegList();
    if (nChar == 13 && (!pDoc->m_bFmtPaintMode || !pDoc->m_bEnterConfFP)) {
        ConfirmAndMoveOn();
        return;
    }
    if (m_posCaret == NULL)
        return;
    if (!CaretToSegmentText()) {
        ::MessageBeep(0);
        return;
    }
    POSITION edited = NULL;
    // Whether the segment's format-paint bits must be asked about again.
    bool fmtRequested = false;
    for (UINT i = 0; i < std::max(nRepCnt, 1u); i++) {
        if (m_posCaret == NULL)
            return;
        if (nChar == 13) {
            // Enter in format-paint mode pastes the pending source format;
            // without one there is nothing to paste.
            if (!HasPendingFormat())
                ::MessageBeep(0);
            else if (PrepareFormatPaste())
                PasteNextFormat(FALSE, FALSE);
            return;
        }
        if (nChar == 0x7F) {
            DeleteWord(FALSE);
            return;
        }
        if (nChar == 8) {
            bool stop = false;
            POSITION p = Backspace(fmtRequested, stop);
            if (stop)
                return;
            if (p != NULL)
                edited = p;
            continue;
        }
        if (!CanEditSelection()) {
            ::MessageBeep(0);
            return;
        }
        DeleteSelection(FALSE, TRUE);
        if (list.GetAt(m_posCaret).m_strText.IsEmpty())
            fmtRequested = true;
        if (m_bOverwrite && m_nCaretOffset >= list.GetAt(m_posCaret).m_strText.GetLength()) {
            // Overtyping goes on in the next non-empty text of the segment.
            const long nSeg = list.GetAt(m_posCaret).m_nSegNum;
            POSITION pos = m_posCaret;
            list.GetNext(pos);
            while (pos != NULL) {
                const POSITION here = pos;
                const CSegment& item = list.GetNext(pos);
                if (!IsTextItem(item))
                    continue;
                if (item.m_nSegNum != nSeg)
                    break;
                if (!item.m_strText.IsEmpty()) {
                    m_posCaret = here;
                    m_nCaretOffset = 0;
                    break;
                }
            }
        }
        if (m_bOverwrite)
            list.OverTypeChar(m_posCaret, m_nCaretOffset, (WCHAR)nChar);
        else
            list.TypeChar(m_posCaret, m_nCaretOffset, (WCHAR)nChar);
        m_nCaretOffset++;
        edited = m_posCaret;
    }
    if (m_posCaret == NULL)
        return;
    const long nSeg = list.GetAt(m_posCaret).m_nSegNum;
    pDoc->ClearCompletedFlag((int)nSeg);
    OnUpdate(this, (LPARAM)(m_nCaretOffset - 1) << 16,
             edited != NULL ? const_cast<CSegment*>(&list.GetAt(edited)) : NULL);
    pDoc->SetModifiedFlag(TRUE);
    if (fmtRequested)
        RefreshFormatPaint(nSeg, -1, FALSE);
    pDoc->MarkUndoLevel();
    ScrollToCurLine();
    OnSetCaret(0);
}

POSITION CTranView::Backspace(bool& bFmtPaint, bool& bStop)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    CUndoSegList& list = GetSegList();
    bStop = true;
    if (!CanEditSelection()) {
        ::MessageBeep(0);
        return NULL;
    }
    if (DeleteSelection(FALSE, TRUE)) {
        pDoc->MarkUndoLevel();
        return NULL;
    }
    POSITION p = m_posCaret;
    int i = m_nCaretOffset;
    if (i == 0) {
        const long nSeg = list.GetAt(p).m_nSegNum;
        POSITION prev = p;
        list.GetPrev(prev);
        while (prev != NULL && !IsTextItem(list.GetAt(prev)))
            list.GetPrev(prev);
        if (prev == NULL)
            return NULL;
        if (list.GetAt(prev).m_nSegNum != nSeg) {
            // Keys never join two segments.
            ::MessageBeep(0);
            return NULL;
        }
        p = prev;
        i = list.GetAt(prev).m_strText.GetLength();
    }
    if (i > 0) {
        if (i == 1) {
            // Emptying an item may change what the format painter must do;
            // the deletion of its last character is an undo step of its own.
            pDoc->MarkUndoLevel();
            bFmtPaint = true;
        }
        list.BsChar(p, i - 1);
        i--;
    }
    m_posCaret = p;
    m_nCaretOffset = i;
    bStop = false;
    return p;
}

void CTranView::DeleteWord(BOOL bForward)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (!CanEditSelection()) {
        ::MessageBeep(0);
        return;
    }
    if (DeleteSelection(bForward, TRUE)) {
        pDoc->MarkUndoLevel();
        return;
    }
    if (!ControlDown())
        return;
    const POSITION pos = m_posCaret;
    const int offset = m_nCaretOffset;
    if (bForward)
        StepRight(TRUE);
    else
        StepLeft(TRUE);
    m_posSelStart = pos;
    m_nSelStart = offset;
    m_posSelEnd = m_posCaret;
    m_nSelEnd = m_nCaretOffset;
    if (DeleteSelection(bForward, TRUE))
        pDoc->MarkUndoLevel();
    else
        ::MessageBeep(0);
}

void CTranView::DeleteForward(UINT nRepCnt)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    CUndoSegList& list = GetSegList();
    ClampToText();
    if (m_posCaret != NULL && !CaretToSegmentText()) {
        ::MessageBeep(0);
        return;
    }
    for (UINT r = 0; r < std::max(nRepCnt, 1u) && m_posCaret != NULL; r++) {
        if (!CanEditSelection()) {
            ::MessageBeep(0);
            return;
        }
        if (DeleteSelection(TRUE, TRUE)) {
            pDoc->MarkUndoLevel();
            return;
        }
        if (ControlDown()) {
            DeleteWord(TRUE);
            return;
        }
        POSITION p = m_posCaret;
        int i = m_nCaretOffset;
        if (i >= list.GetAt(p).m_strText.GetLength()) {
            const long nSeg = list.GetAt(p).m_nSegNum;
            POSITION next = p;
            list.GetNext(next);
            while (next != NULL && !IsTextItem(list.GetAt(next)))
                list.GetNext(next);
            if (next == NULL)
                return;
            if (list.GetAt(next).m_nSegNum != nSeg) {
                ::MessageBeep(0);
                return;
            }
            p = next;
            i = 0;
        }
        if (list.GetAt(p).m_strText.GetLength() == 1 && i == 0)
            pDoc->MarkUndoLevel();
        list.DelChar(p, i);
        m_posCaret = p;
        m_nCaretOffset = i;
        const long nSeg = list.GetAt(p).m_nSegNum;
        pDoc->ClearCompletedFlag((int)nSeg);
        OnUpdate(this, (LPARAM)i << 16, const_cast<CSegment*>(&list.GetAt(p)));
        pDoc->SetModifiedFlag(TRUE);
        if (GetSafeHwnd() != NULL)
            m_ptCaret = GetTextPos(m_posCaret, m_nCaretOffset, -1);
        OnSetCaret(m_posCaret != m_posPrevCaret || m_nCaretOffset != m_nPrevCaretOffset);
        if (list.GetAt(p).m_strText.IsEmpty())
            RefreshFormatPaint(nSeg, -1, TRUE);
        pDoc->MarkUndoLevel();
    }
}

void CTranView::ConfirmAndMoveOn()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    CUndoSegList& list = GetSegList();
    if (m_posCaret == NULL) {
        ::MessageBeep(0);
        return;
    }
    InvertSelection(TRUE);
    ClearSelection(FALSE);
    const long nSeg = list.GetAt(m_posCaret).m_nSegNum;
    CUndoSegDataArr& data = pDoc->m_SegDataArr;
    const bool locked = nSeg <= data.GetUpperBound() && (data.ElementAt((int)nSeg).m_nFlags & SD_LOCKED);
    if (!locked) {
        const int fmt = pDoc->IsFmtPaintRequired(nSeg, NULL, NULL, NULL);
        bool changed = false;
        POSITION posSource = NULL;
        if (nSeg > data.GetUpperBound()) {
            CSegData record;
            record.m_nFlags = SD_ACCEPTED | (fmt ? SD_FMTPAINT | SD_FMTPAINTSEEN : 0);
            data.SetAtGrow((int)nSeg, record);
            changed = true;
        } else {
            CSegData& record = data.WriteElementAt((int)nSeg);
            if (record.m_nFlags & SD_ACCEPTED) {
                record.m_nFlags &= ~SD_ACCEPTED; // Enter on a confirmed segment un-confirms it
            } else {
                record.m_nFlags |= SD_ACCEPTED;
                changed = true;
            }
            record.m_nFlags &= ~SD_FMTPAINT;
            if (fmt)
                record.m_nFlags |= SD_FMTPAINT | SD_FMTPAINTSEEN;
            posSource = record.m_posSource;
        }
        BOOL propagated = FALSE;
        if (changed && pDoc->m_bAutoPropogate)
            propagated = pDoc->AutoPropogate(nSeg, 0);
        if (changed && pDoc->m_bAutoTMUpdate && IsMemoryOpen(*pDoc))
            pDoc->AddToTransMem(nSeg, posSource, m_posCaret, 1, 0);
        pDoc->SetModifiedFlag(TRUE);
        if (!propagated) {
            HighlightSegNum((int)nSeg, FALSE);
            CUpdateData hint(nSeg);
            pDoc->UpdateAllViews(this, HINT_CONFIRMED, &hint);
        } else {
            pDoc->UpdateAllViews(NULL, 0, NULL);
        }
        pDoc->MarkUndoLevel();
    }
    // On to the first text of the next segment.
    POSITION pos = m_posCaret;
    while (pos != NULL) {
        const POSITION here = pos;
        const CSegment& item = list.GetNext(pos);
        if (IsTextItem(item) && item.m_nSegNum > nSeg) {
            m_posCaret = here;
            m_nCaretOffset = 0;
            DisplaySegment(item.m_nSegNum);
            if (item.m_nSegNum >= m_nFirstDrawn && item.m_nSegNum <= GetLastVisibleSegment())
                OnSetCaret(0);
            return;
        }
    }
    OnSetCaret(0);
}

void CTranView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_INSERT)
        m_bOverwrite = !m_bOverwrite;
    m_bCharProduced = FALSE;
    switch (nChar) {
    case VK_HOME: case VK_END:
        // The line's ends are looked for from the caret's place on the
        // screen, which only text has: from a tag they would be another
        // segment's.
        if (!ControlDown() && m_posCaret != NULL && !CaretToSegmentText()) {
            ::MessageBeep(0);
            return;
        }
        [[fallthrough]];
    case VK_RIGHT: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_DOWN: case VK_UP:
        CSourceView::OnKeyDown(nChar, nRepCnt, nFlags);
        SetCodePage();
        return;
    case VK_SPACE:
        m_posPrevCaret = m_posCaret;
        m_nPrevCaretOffset = m_nCaretOffset;
        CView::OnKeyDown(nChar, nRepCnt, nFlags);
        SetCodePage();
        if (ShiftDown() && ControlDown()) {
            OnUChar(0x00A0, nRepCnt, nFlags);
            // The space the key would also send is not typed.
            m_bCharProduced = TRUE;
        }
        return;
    case VK_DELETE:
        // The selection stays for the key to delete.
        m_posPrevCaret = m_posCaret;
        m_nPrevCaretOffset = m_nCaretOffset;
        CView::OnKeyDown(nChar, nRepCnt, nFlags);
        SetCodePage();
        DeleteForward(nRepCnt);
        return;
    case VK_BACK:
        CView::OnKeyDown(nChar, nRepCnt, nFlags);
        // Displays differ in the character they give Ctrl+Backspace; the
        // key types the word deletion itself.
        if (ControlDown()) {
            OnUChar(0x7F, nRepCnt, nFlags);
            m_bCharProduced = TRUE;
        }
        return;
    default:
        CView::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
}

void CTranView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CView::OnKeyUp(nChar, nRepCnt, nFlags);
    // Without Enter to confirm, a Shift selection takes the format when
    // Shift is released.
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (nChar == VK_SHIFT && !m_bMouseSelect && pDoc != NULL && !pDoc->m_bEnterConfFP && pDoc->m_bFmtPaintMode &&
        HasPendingFormat() && PrepareFormatPaste())
        PasteNextFormat(FALSE, FALSE);
}
