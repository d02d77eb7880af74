// The related-term dialogs of a language block: choosing terms of the
// block's language (to add to the related items, or as a link target), and
// removing items from the related list.
#pragma once

#include <memory>
#include <vector>

#include "afxui/dialog.h"
#include "tbrelatedblock.h"
#include "tbsearchhit.h"
#include "termbase/ui/unicodelistbox.h"

class CRelationObj;

class CSelectRelatedTermDlg : public CDialog {
public:
    explicit CSelectRelatedTermDlg(CWnd* pParent = NULL);
    ~CSelectRelatedTermDlg() override;

    // Add Related Concept: (block, TRUE, TRUE), the marked terms join the
    // list. Create Link: (block, FALSE, FALSE), the picked term's target is
    // left in m_strResult.
    void Init(const CRelatedBlock* pBlock, BOOL bMultiple, BOOL bSaving);

    BOOL OnInitDialog() override;
    afx_msg void OnGetAllTerms();
    afx_msg void OnGetFilteredTerms();

    CUnicodeListBox& List() { return m_List; }
    const CSearchHit& HitAt(int line) { return *static_cast<CSearchHit*>(m_List.GetItemDataPtr(line)); }

    // "ConceptID:LangIndex" of the picked term; empty without one.
    CString m_strResult;

protected:
    void OnOK() override;
    // Empties the list box, frees the hits and loads the block's list
    // afresh; FALSE without an open termbase.
    BOOL StartListing();
    // FALSE when the list box refused the row (the message was shown).
    BOOL AddHit(long conceptID, long langIndex, const CUString& text);
    void EndListing();

    const CRelatedBlock* m_pBlock;
    BOOL m_bMultiple;
    BOOL m_bSaving;
    CUnicodeListBox m_List;
    std::vector<std::unique_ptr<CSearchHit>> m_Hits;
    std::unique_ptr<CRelationObj> m_pRelations; // none until terms were fetched

    DECLARE_MESSAGE_MAP()
};

class CRemoveRelatedDlg : public CDialog {
public:
    explicit CRemoveRelatedDlg(CWnd* pParent = NULL);
    ~CRemoveRelatedDlg() override;

    void Init(const CRelatedBlock* pBlock, BOOL bMultiple);

    BOOL OnInitDialog() override;

    CUnicodeListBox& List() { return m_List; }

protected:
    void OnOK() override;

    const CRelatedBlock* m_pBlock;
    BOOL m_bMultiple;
    CUnicodeListBox m_List;
    std::unique_ptr<CRelationObj> m_pRelations;
};
