// CTranView: locking and unlocking segments, one at a time or in bulk, and
// the document password that guards every lock change. Lock changes go
// through the undoable data array, so undo and redo treat them as edits.
#include "views/tranview.h"

#include "document/k63substdoc.h"
#include "textcore/segflags.h"
#include "views/dialog_strings.h"
#include "views/gotodlg.h"
#include "views/passdlg.h"

#include "dialogs_editor.h"
#include "tranview_ids.h"

namespace {

// Adds and removes the lock flag on segment records, for the caret's segment, a selected range or
// a set picked in a dialog. The commands go through LockCurrent or LockSegments, which find the
// segments whose flag would change, pass SetVerifySecurity, flip each flag with SetLockBit and end
// with one FinishLockChange. The document holds the shared state: the flags, the count of locked
// segments, whether a password is set, the password itself and the one last entered. Count and
// flags must move together, because the count reaching zero also drops the password.
enum PassMode : short { PASS_ENTER = 1, PASS_NEW = 2, PASS_CHANGE = 3 };

// The choices of the Lock Segments dialog, in its radio order.
enum LockChoice { CHOICE_TRANSLATED, CHOICE_100, CHOICE_FUZZY, CHOICE_UNTRANSLATED, CHOICE_RANGE, CHOICE_ALL };

// Returns a copy, so changing it does not touch the document. An index outside the array gives a
// default record, which lets callers walk up to m_nTranSegs even where the array is shorter.
CSegData RecordOf(CK63SubstDoc& doc, int nSeg)
{
    if (nSeg < 0 || nSeg > doc.m_SegDataArr.GetUpperBound())
        return CSegData();
    return doc.m_SegDataArr.ElementAt(nSeg);
}

bool IsLocked(CK63SubstDoc& doc, int nSeg)
{
    return (RecordOf(doc, nSeg).m_nFlags & SD_LOCKED) != 0;
}

// nFrom and nTo count only for CHOICE_RANGE and are both inclusive: 3 to 5 picks segments 3, 4 and
// 5, while 5 to 3 picks none. A choice outside the enum selects nothing.
bool IsSelectedBy(int nChoice, const CSegData& data, int nSeg, UINT nFrom, UINT nTo)
{
    switch (nChoice) {
    case CHOICE_TRANSLATED:
        return (data.m_nFlags & SD_ACCEPTED) != 0;
    case CHOICE_100:
        return data.m_dScore == 100.0;
    case CHOICE_FUZZY:
        return data.m_dScore > 0.0;
    case CHOICE_UNTRANSLATED:
        return (data.m_nFlags & SD_ACCEPTED) == 0;
    case CHOICE_RANGE:
        return nFrom <= (UINT)nSeg && (UINT)nSeg <= nTo;
    case CHOICE_ALL:
        return true;
    }
    return false;
}

// The update of a sub-menu's first command asks for the sub-menu entry
// itself: the handler then enables the commands inside the sub-menu.
bool IsSubMenuEntry(CCmdUI* pCmdUI)
{
    return pCmdUI->m_pSubMenu != NULL && pCmdUI->m_pMenu != NULL;
}

} // namespace

// Returns 1 when the lock change may go ahead, and 0 on cancel, a wrong password or no document.
// It may open a dialog, so callers first make sure there is something to change.
int CTranView::SetVerifySecurity()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return 0;
    // A password entered correctly once stays with the document, so later lock changes pass
    // without a dialog.
    if (pDoc->m_dwPasswordSet && pDoc->m_strEnteredPassword == pDoc->m_strLockPassword)
        return 1;
    CPassDlg dlg(this);
    if (pDoc->m_dwPasswordSet) {
        dlg.m_nMode = PASS_ENTER;
        dlg.m_strTitle = LoadDialogString(IDS_ENTER_PASSWORD);
        if (dlg.DoModal() != IDOK)
            return 0;
        // Kept also when wrong: the next command asks again.
        pDoc->m_strEnteredPassword = dlg.m_strEntered;
        if (dlg.m_strEntered != pDoc->m_strLockPassword) {
            AfxMessageBox(LoadDialogString(IDS_INCORRECT_PASSWORD), MB_ICONEXCLAMATION);
            return 0;
        }
        return 1;
    }
    // No password is set yet, so the user chooses one here. It is stored as the entered one too,
    // and the next lock change does not ask for it.
    dlg.m_nMode = PASS_NEW;
    dlg.m_strTitle = LoadDialogString(IDS_ENTER_NEW_PASSWORD);
    if (dlg.DoModal() != IDOK)
        return 0;
    pDoc->m_dwPasswordSet = 1;
    pDoc->m_strLockPassword = dlg.m_strNew;
    pDoc->m_strEnteredPassword = dlg.m_strNew;
    return 1;
}

// Call this only when the segment's flag really changes: the count moves on every call, whatever
// the flag was before. The document must exist, and the password check belongs to the caller.
void CTranView::SetLockBit(int nSeg, BOOL bLock)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    // The record may not exist yet. With an upper bound of 4, segment 9 first grows the array to
    // index 9, so that WriteElementAt has an element to hand out.
    if (nSeg > pDoc->m_SegDataArr.GetUpperBound()) {
        CSegData empty;
        pDoc->m_SegDataArr.SetAtGrow(nSeg, empty);
    }
    CSegData& data = pDoc->m_SegDataArr.WriteElementAt(nSeg);
    if (bLock) {
        data.m_nFlags |= SD_LOCKED;
        pDoc->m_nLockedSegs++;
    } else {
        data.m_nFlags &= ~SD_LOCKED;
        // With the last lock gone the password lapses, and the next lock change asks for a new
        // one.
        if (--pDoc->m_nLockedSegs <= 0)
            pDoc->m_dwPasswordSet = 0;
    }
}

// Runs once after a batch of SetLockBit calls. The undo level is marked here and not per segment,
// so one undo takes back the whole batch.
void CTranView::FinishLockChange()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (m_posSelStart != NULL && m_posSelEnd != NULL)
        InvertSelection(TRUE);
    pDoc->UpdateAllViews(NULL, 0, NULL);
    pDoc->SetModifiedFlag(TRUE);
    pDoc->MarkUndoLevel();
}

// Takes the ends in either order, so 7 and 3 lock segments 3 to 7. After ordering, a range that
// starts below 1 or ends past m_nTranSegs is refused whole, not trimmed.
void CTranView::LockRange(int nFrom, int nTo, int bLock)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return;
    if (nTo < nFrom)
        std::swap(nFrom, nTo);
    if (nTo > (int)pDoc->m_nTranSegs || nFrom <= 0)
        return;
    bool changed = false;
    for (int nSeg = nFrom; nSeg <= nTo; nSeg++) {
        // Segments already in the wanted state are passed over, which keeps the locked count
        // right.
        if (IsLocked(*pDoc, nSeg) == (bLock != 0))
            continue;
        // The password is asked for at the first segment that needs a change, so a range with
        // nothing to do opens no dialog. A refusal here leaves every segment as it was.
        if (!changed && !SetVerifySecurity())
            return;
        SetLockBit(nSeg, bLock);
        changed = true;
    }
    if (changed)
        FinishLockChange();
    if (pDoc->m_nLockedSegs == 0)
        pDoc->m_dwPasswordSet = 0;
}

// A selection that reaches over several segments goes to LockRange; a selection inside one
// segment, or none, means the caret's segment.
void CTranView::LockCurrent(BOOL bLock)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    CUndoSegList& list = GetSegList();
    if (pDoc == NULL || list.IsEmpty() || m_posCaret == NULL)
        return;
    const long nCaretSeg = list.GetAt(m_posCaret).m_nSegNum;
    const long nStart = m_posSelStart != NULL ? list.GetAt(m_posSelStart).m_nSegNum : -1;
    const long nEnd = m_posSelEnd != NULL ? list.GetAt(m_posSelEnd).m_nSegNum : -1;
    // -1 stands for a missing selection end. A selection dragged from segment 12 back to 9 arrives
    // as 12 and 9, and LockRange puts them in order.
    if (nStart != -1 && nEnd != -1 && nStart != nEnd) {
        LockRange((int)nStart, (int)nEnd, bLock);
        return;
    }
    // A caret without the focus is not where the user is working.
    if (!HasFocus() || nCaretSeg == -1 || IsLocked(*pDoc, (int)nCaretSeg) == (bLock != 0))
        return;
    if (!SetVerifySecurity())
        return;
    SetLockBit((int)nCaretSeg, bLock);
    FinishLockChange();
}

// Works in two passes: the first finds which kinds of segment could still change, to set up the
// dialog, and the second applies the user's choice.
void CTranView::LockSegments(BOOL bLock)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL || pDoc->m_nTranSegs <= 0)
        return;
    const int nSegs = (int)pDoc->m_nTranSegs;
    CLockSegmentsDlg dlg(this);
    BOOL any = FALSE;
    for (int nSeg = 1; nSeg <= nSegs; nSeg++) {
        const CSegData data = RecordOf(*pDoc, nSeg);
        if (((data.m_nFlags & SD_LOCKED) != 0) == (bLock != 0))
            continue;
        any = TRUE;
        // The tests run in this order, so each segment counts for one kind only: a confirmed
        // segment with score 100 counts as a 100 match, and one with score 0 as translated.
        if (data.m_dScore == 100.0)
            dlg.m_bHas100 = TRUE;
        else if (data.m_dScore > 0.0)
            dlg.m_bHasFuzzy = TRUE;
        else if (data.m_nFlags & SD_ACCEPTED)
            dlg.m_bHasTranslated = TRUE;
        else
            dlg.m_bHasUntranslated = TRUE;
    }
    // Locking offers a range only while some segment is neither a match
    // nor confirmed; unlocking whenever any segment is locked.
    dlg.m_bRangeAllowed = bLock ? dlg.m_bHasUntranslated : any;
    if (!any) {
        AfxMessageBox(LoadDialogString(bLock ? IDS_ALL_SEGMENTS_LOCKED : IDS_NO_LOCKED_SEGMENTS),
                      MB_ICONEXCLAMATION);
        return;
    }
    // Asked only once it is known that some segment can change, and before the dialog that picks
    // them.
    if (!SetVerifySecurity())
        return;
    dlg.m_nMaxSegment = (UINT)nSegs;
    if (!bLock)
        dlg.m_strTitle = LoadDialogString(IDS_UNLOCK_SEGMENTS);
    if (dlg.DoModal() != IDOK)
        return;
    bool selected = false;
    for (int nSeg = 1; nSeg <= nSegs; nSeg++) {
        const CSegData data = RecordOf(*pDoc, nSeg);
        if (!IsSelectedBy(dlg.m_nChoice, data, nSeg, dlg.m_nFrom, dlg.m_nTo))
            continue;
        selected = true;
        // The choice may cover segments already in the wanted state; calling SetLockBit for those
        // would put the count wrong.
        if (((data.m_nFlags & SD_LOCKED) != 0) != (bLock != 0))
            SetLockBit(nSeg, bLock);
    }
    if (!bLock && pDoc->m_nLockedSegs == 0)
        pDoc->m_dwPasswordSet = 0;
    if (selected)
        FinishLockChange();
}

void CTranView::OnLockCurSeg()
{
    LockCurrent(TRUE);
}

void CTranView::OnUnlockCurSeg()
{
    LockCurrent(FALSE);
}

void CTranView::OnLockSegments()
{
    LockSegments(TRUE);
}

void CTranView::OnUnlockSegments()
{
    LockSegments(FALSE);
}

// Works only while a password is set. The dialog is given the present password, and the new one
// also becomes the entered one, so the user is not asked for it straight afterwards.
void CTranView::OnEditChangePass()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL || !pDoc->m_dwPasswordSet)
        return;
    CPassDlg dlg(this);
    dlg.m_nMode = PASS_CHANGE;
    dlg.m_strPassword = pDoc->m_strLockPassword;
    dlg.m_strTitle = LoadDialogString(IDS_CHANGE_PASSWORD);
    if (dlg.DoModal() != IDOK)
        return;
    pDoc->m_dwPasswordSet = 1;
    pDoc->m_strLockPassword = dlg.m_strNew;
    pDoc->m_strEnteredPassword = dlg.m_strNew;
}

// Answers for the sub-menu entry as well as for the command. For the entry it enables both
// commands inside and leaves the entry itself alone.
void CTranView::OnUpdateLockCurSeg(CCmdUI* pCmdUI)
{
    if (IsSubMenuEntry(pCmdUI)) {
        pCmdUI->m_pMenu->EnableMenuItem(ID_EDIT_LOCK_CUR_SEG, MF_BYCOMMAND | MF_ENABLED);
        pCmdUI->m_pMenu->EnableMenuItem(ID_EDIT_UNLOCK_CUR_SEG, MF_BYCOMMAND | MF_ENABLED);
        return;
    }
    pCmdUI->Enable(!GetSegList().IsEmpty() && CanEditCurrent());
}

void CTranView::OnUpdateUnlockCurSeg(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!GetSegList().IsEmpty() && !CanEditCurrent());
}

// Greyed once the locked count equals the number of segments, for example 5 of 5.
void CTranView::OnUpdateLockSegments(CCmdUI* pCmdUI)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    pCmdUI->Enable(pDoc != NULL && !GetSegList().IsEmpty() && pDoc->m_nLockedSegs != (long)pDoc->m_nTranSegs);
}

void CTranView::OnUpdateUnlockSegments(CCmdUI* pCmdUI)
{
    if (IsSubMenuEntry(pCmdUI)) {
        pCmdUI->m_pMenu->EnableMenuItem(ID_EDIT_LOCK_SEGMENTS, MF_BYCOMMAND | MF_ENABLED);
        pCmdUI->m_pMenu->EnableMenuItem(ID_EDIT_UNLOCK_SEGMENTS, MF_BYCOMMAND | MF_ENABLED);
        return;
    }
    CK63SubstDoc* pDoc = GetSubstDoc();
    // Follows the password flag, not the count; SetLockBit clears that flag together with the last
    // lock.
    pCmdUI->Enable(pDoc != NULL && !GetSegList().IsEmpty() && pDoc->m_dwPasswordSet);
}

void CTranView::OnUpdateEditChangePass(CCmdUI* pCmdUI)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    pCmdUI->Enable(pDoc != NULL && pDoc->m_dwPasswordSet);
}
