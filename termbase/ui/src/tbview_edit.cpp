// CTermBaseView: the Edit menu's commands, which act on the text control
// that has the keyboard focus.
#include "tbview.h"

#include "afxui/afxwin.h"
#include "afxui/wininput.h"
#include "tbfocusededit.h"

// Like the other commands here, this looks up the focused edit afresh on each call and does
// nothing when there is none.
void CTermBaseView::OnEditUndo()
{
    if (auto edit = GetFocusedEdit())
        edit->Undo();
}

void CTermBaseView::OnEditCut()
{
    if (auto edit = GetFocusedEdit())
        edit->Cut();
}

void CTermBaseView::OnEditCopy()
{
    // The null test must come first, because HasSelection is called through edit.
    if (auto edit = GetFocusedEdit(); edit && edit->HasSelection())
        edit->Copy();
}

void CTermBaseView::OnEditPaste()
{
    // Only the caret is tested here; OnUpdateEditPaste checks the clipboard and whether the edit
    // may be changed.
    if (auto edit = GetFocusedEdit(); edit && edit->HasCaret())
        edit->Paste();
}

void CTermBaseView::OnEditDelete()
{
    if (auto edit = GetFocusedEdit())
        edit->Delete();
}

void CTermBaseView::OnEditSelectAll()
{
    if (auto edit = GetFocusedEdit())
        edit->SelectAll();
}

void CTermBaseView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    auto edit = GetFocusedEdit();
    pCmdUI->Enable(edit && !(edit->HasDeletedWord() && edit->IsEditable()));
}

void CTermBaseView::OnUpdateEditSelection(CCmdUI* pCmdUI)
{
    auto edit = GetFocusedEdit();
    pCmdUI->Enable(edit && edit->HasSelection() && edit->IsEditable());
}

void CTermBaseView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    auto edit = GetFocusedEdit();
    // Either format is enough. The query needs no open clipboard, so it can run on each update.
    const BOOL text = ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
    pCmdUI->Enable(edit && text && edit->IsEditable());
}

void CTermBaseView::OnUpdateEditSelectAll(CCmdUI* pCmdUI)
{
    auto edit = GetFocusedEdit();
    // Also disabled once everything is selected, when the command would have nothing left to do.
    pCmdUI->Enable(edit && !edit->IsAllSelected());
}
