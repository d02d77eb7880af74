// The Remove related items dialog: the members of the block's related list,
// the marked ones deleted on OK. Only this concept's list changes: the list
// row stays even when emptied, and the reverse links stay.
#include "tbrelateddlgs.h"

#include <algorithm>

#include "afxui/afxwin.h"
#include "dao/dao.h"
#include "related_ids.h"
#include "termbase/tblanguages.h"
#include "termbase/tbrelations.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"

CRemoveRelatedDlg::CRemoveRelatedDlg(CWnd* pParent)
    : CDialog(IDD_TB_REMOVE_RELATED, pParent), m_pBlock(NULL), m_bMultiple(FALSE)
{
}

CRemoveRelatedDlg::~CRemoveRelatedDlg() = default;

// Call this before the dialog opens: OnInitDialog reads the block, and the check box mode is set
// before the list control is attached. The block is kept by pointer and must outlive the dialog.
void CRemoveRelatedDlg::Init(const CRelatedBlock* pBlock, BOOL bMultiple)
{
    m_pBlock = pBlock;
    m_bMultiple = bMultiple;
    m_List.m_bCheckBoxes = bMultiple;
}

BOOL CRemoveRelatedDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_List.SubclassDlgItem(IDC_TB_RELATED_LIST, this);
    // Without a block or a database the dialog still opens, with an empty list, and OnOK then just
    // closes it.
    if (m_pBlock == NULL || TermBaseGetDatabase() == NULL)
        return TRUE;
    m_pRelations = LoadRelatedList(*m_pBlock);
    if (!m_pRelations)
        return TRUE;
    const int codePage = static_cast<int>(GetCodePageForLCID(m_pBlock->LCID, CPMASK_WINDOWS));
    const int charSet = GetCharsetForLCID(m_pBlock->LCID, CPMASK_WINDOWS);
    for (const auto& member : m_pRelations->m_Members) {
        const int line = m_List.AddString(member->m_strText, codePage, charSet);
        if (line < 0) {
            TermBaseMessage(IDS_TB_RELATED_LIST_FAILED);
            continue;
        }
        // The row points at a member owned by m_pRelations, so a refused row does not shift the
        // link between the later rows and their members.
        m_List.SetItemDataPtr(line, member.get());
    }
    FinishRelatedList(m_List);
    return TRUE;
}

void CRemoveRelatedDlg::OnOK()
{
    CDaoDatabase* db = TermBaseGetDatabase();
    if (!m_pRelations || db == NULL) {
        EndDialog(IDOK);
        return;
    }
    // The marks are collected first because the rows that carry them are about to go. Without
    // check boxes the selected row is the one taken.
    std::vector<CRelationDef*> marked;
    for (int line = 0; line < m_List.GetCount(); ++line)
        if (m_List.GetCheck(line) == 1 || (!m_bMultiple && m_List.GetCurSel() == line))
            marked.push_back(static_cast<CRelationDef*>(m_List.GetItemDataPtr(line)));
    // The rows go before the members they point at are freed.
    m_List.ResetContent();
    auto& members = m_pRelations->m_Members;
    for (CRelationDef* member : marked) {
        // A related concept of -1 marks the member for deletion when it is saved.
        member->m_nRelatedConceptID = -1;
        try {
            member->Save(m_pRelations->m_nRelationID, db);
        } catch (CDaoException* e) {
            ReportDaoError(e);
            continue;
        }
        // This frees the member, and only after its save went through. A failed one stays in the
        // list and the loop goes on with the next.
        std::erase_if(members, [member](const std::unique_ptr<CRelationDef>& m) { return m.get() == member; });
    }
    if (m_pBlock->Refresh)
        m_pBlock->Refresh();
    EndDialog(IDOK);
}
