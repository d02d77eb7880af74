// Create Link: the selection in a block's edit becomes a link to a term
// the user picks from the block's language.
#include "tblayoutctrl.h"
#include "tbrelateddlgs.h"
#include "tbrelatedhooks.h"
#include "tbview.h"
#include "termbase/ui/ueditctrl.h"

namespace {

// The focused Unicode edit when it may be changed and has a selection.
CUEditCtrl* LinkableEdit()
{
    auto* pEdit = dynamic_cast<CUEditCtrl*>(CWnd::GetFocus());
    if (pEdit == nullptr || !pEdit->IsEditable() || !pEdit->HasSelection())
        return nullptr;
    return pEdit;
}

// The block around the edit: the edit sits in one of the block's parts.
CLayoutCtrl* BlockOf(CUEditCtrl* pEdit)
{
    CWnd* pPart = pEdit->GetParent();
    return pPart != nullptr ? dynamic_cast<CLayoutCtrl*>(pPart->GetParent()) : nullptr;
}

} // namespace

void CTermBaseView::OnCreateLink()
{
    CUEditCtrl* pEdit = LinkableEdit();
    CLayoutCtrl* pBlock = pEdit != nullptr && IsOpen() ? BlockOf(pEdit) : nullptr;
    if (pBlock == nullptr)
        return;
    const CRelatedBlock block = RelatedBlockOf(pBlock);
    CSelectRelatedTermDlg dialog(this);
    dialog.Init(&block, FALSE, FALSE);
    if (dialog.DoModal() != IDOK || dialog.m_strResult.IsEmpty())
        return;
    pEdit->ApplyLink(CUString(dialog.m_strResult));
}

void CTermBaseView::OnUpdateCreateLink(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsOpen() && LinkableEdit() != nullptr);
}
