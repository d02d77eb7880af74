// CTermBaseView: the Find command and the search it keeps.
#include "tbview.h"

#include "afxui/afxwin.h"
#include "tbsearchdlg.h"
#include "tbsearchresultdlg.h"
#include "termbase/tbfilters.h"

void CTermBaseView::OnEditFind()
{
    if (!IsOpen() || !SaveBeforeLeaving())
        return;
    CTermSearchDlg dlg(this);
    dlg.SetView(this);
    dlg.SetConditions(std::move(m_pSearchConditions));
    dlg.DoModal();
    m_pSearchConditions = dlg.TakeConditions();
}

CTermSearchResultDlg* CTermBaseView::SearchResults()
{
    if (!m_pSearchResults) {
        auto results = std::make_unique<CTermSearchResultDlg>(this);
        if (!results->Create(this))
            return NULL;
        m_pSearchResults = std::move(results);
    }
    return m_pSearchResults.get();
}

void CTermBaseView::ForgetSearch()
{
    // Hits and conditions name concepts and fields of the closed termbase.
    m_pSearchConditions.reset();
    if (m_pSearchResults && m_pSearchResults->m_hWnd != NULL) {
        m_pSearchResults->ClearResults();
        m_pSearchResults->ShowWindow(SW_HIDE);
    }
}
