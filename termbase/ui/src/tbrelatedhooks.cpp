/*
 * Fills two command slots of the view with functions that each open a modal dialog on a language
 * block. When a command runs, the block's language, concept and term are copied into a plain
 * structure. The structure also carries a callback that reloads and redraws the block.
 */
#include "tbrelatedhooks.h"

#include "tblayoutctrl.h"
#include "tblayoutlanguage.h"
#include "tbrelateddlgs.h"
#include "tbview.h"

CRelatedBlock RelatedBlockOf(CLayoutCtrl* pBlock)
{
    CLayoutLanguage* pLanguage = pBlock->Language();
    CRelatedBlock block;
    block.LCID = pLanguage->m_nLCID;
    block.ConceptID = pLanguage->m_nConceptID;
    block.LangIndex = pLanguage->m_nLangIndex;
    // The callback holds bare pointers, so it must not outlive the block or its language.
    block.Refresh = [pBlock, pLanguage] {
        pLanguage->LoadRelations(pLanguage->m_nLCID, pLanguage->m_nConceptID);
        pBlock->RefreshContent(TRUE);
    };
    return block;
}

void InstallRelatedTermDialogs(CTermBaseView& view)
{
    view.m_selectRelated = [](CLayoutCtrl* pBlock) {
        const CRelatedBlock block = RelatedBlockOf(pBlock);
        CSelectRelatedTermDlg dialog(pBlock->View());
        dialog.Init(&block, TRUE, TRUE);
        dialog.DoModal();
    };
    view.m_removeRelated = [](CLayoutCtrl* pBlock) {
        const CRelatedBlock block = RelatedBlockOf(pBlock);
        CRemoveRelatedDlg dialog(pBlock->View());
        dialog.Init(&block, TRUE);
        dialog.DoModal();
    };
}
