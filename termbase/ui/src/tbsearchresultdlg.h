// The modeless results of Find: one line per hit. It replaces the searched
// text in one hit or in all, and a double-click shows the hit's term in the
// main view. It lives as long as the main view and is hidden when closed.
#pragma once

#include <memory>
#include <vector>

#include "afxui/dialog.h"
#include "tbsearchhit.h"
#include "termbase/ui/unicodelistbox.h"

class CDaoQueryDef;
class CSimpleTermsSet;
class CTermBaseView;

class CTermSearchResultDlg : public CDialog {
public:
    explicit CTermSearchResultDlg(CTermBaseView* pView);
    ~CTermSearchResultDlg() override;

    BOOL Create(CWnd* pParent);
    BOOL OnInitDialog() override;

    // Keeps one hit per row of the open recordset whose language is one of
    // lcids. TRUE when it kept a hit (or the recordset was not open): then
    // it has closed and freed the recordset and the query; with FALSE they
    // stay with the caller.
    BOOL FillResults(std::unique_ptr<CSimpleTermsSet>& set, std::unique_ptr<CDaoQueryDef>& query,
                     const CUString& searchText, const std::vector<long>& lcids);
    void ClearResults();
    void UpdateButtons();

    int HitCount() const { return static_cast<int>(m_Hits.size()); }
    const CSearchHit& Hit(int i) const { return *m_Hits[static_cast<size_t>(i)]; }
    CUnicodeListBox& List() { return m_List; }

    afx_msg void OnReplace();
    afx_msg void OnReplaceAll();

protected:
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnClose();
    afx_msg void OnDblclkHits();
    afx_msg void OnChange();

    CUString ReplacementText(UINT codePage);
    // Loads the hit's term with its fields, replaces the searched text and
    // saves it; FALSE when the term is gone.
    BOOL ReplaceInHit(const CSearchHit& hit, const CUString& replacement);
    CSearchHit* SelectedHit();

    CTermBaseView* m_pView;
    CUnicodeListBox m_List;
    std::vector<std::unique_ptr<CSearchHit>> m_Hits; // in query order
    CUString m_strSearchText;

    DECLARE_MESSAGE_MAP()
};
