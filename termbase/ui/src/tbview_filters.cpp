// CTermBaseView: the saved filters and the one chosen in the toolbar.
#include "tbview.h"

#include <algorithm>

#include "afxui/afxwin.h"
#include "afxui/controls.h"
#include "dao/dao.h"
#include "resource.h"
#include "termbase/tbfilters.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"

// Replaces all filter objects, so m_pFilter is cleared before they are destroyed. The combo's
// entries keep the old pointers until FillFilterCombo runs; a caller that wants the choice back
// must note its ID beforehand.
void CTermBaseView::LoadFilters()
{
    m_pFilter = nullptr;
    m_Filters.clear();
    if (!IsOpen())
        return;
    CFilterSet set(&m_pSession->m_DB);
    try {
        set.Open();
        for (; !set.IsEOF(); set.MoveNext())
            m_Filters.push_back(std::make_unique<CFilterObj>(&set));
        set.Close();
    } catch (CDaoException* e) {
        // Filters read before the error stay in the list. The set is open here only if the failure
        // came after Open.
        ReportDaoError(e);
        if (set.IsOpen())
            set.Close();
    }
}

// The pointers are borrowed from m_Filters and dangle after the next LoadFilters.
std::vector<CFilterObj*> CTermBaseView::SavedFilters() const
{
    std::vector<CFilterObj*> filters;
    for (const auto& filter : m_Filters)
        filters.push_back(filter.get());
    return filters;
}

long CTermBaseView::CurrentFilterID() const
{
    return m_pFilter != nullptr ? m_pFilter->m_nFilterID : -1;
}

void CTermBaseView::FillFilterCombo(long filterID)
{
    if (m_pFilterCombo == NULL || m_pFilterCombo->m_hWnd == NULL)
        return;
    m_pFilterCombo->ResetContent();
    m_pFilterCombo->SetItemDataPtr(m_pFilterCombo->AddString(TermBaseString(IDS_TB_NO_FILTERS)), nullptr);
    int chosen = 0;
    for (auto& filter : m_Filters) {
        const int entry = m_pFilterCombo->AddString(filter->m_strFilterName);
        // A negative index means the entry was not added; that filter is left out and the rest
        // still follow.
        if (entry < 0) {
            TermBaseMessage(IDS_TB_FILTER_LIST_FAILED);
            continue;
        }
        m_pFilterCombo->SetItemDataPtr(entry, filter.get());
        if (filterID != -1 && filter->m_nFilterID == filterID) {
            chosen = entry;
            m_pFilter = filter.get();
        }
    }
    m_pFilterCombo->SetCurSel(chosen);
    auto* pSelected = static_cast<CFilterObj*>(m_pFilterCombo->GetItemDataPtr(chosen));
    // A match in the loop has already set m_pFilter, so nothing is refreshed then. They differ
    // when m_pFilter still names a filter but filterID matched no entry: entry 0 carries null, so
    // filtering ends and the concepts are refreshed.
    if (pSelected != m_pFilter) {
        m_pFilter = pSelected;
        RefreshConcepts();
    }
}

// Does not call RefreshConcepts, so the caller decides when the concepts are read again.
void CTermBaseView::DropFilter()
{
    m_pFilter = nullptr;
    if (m_pFilterCombo != NULL && m_pFilterCombo->m_hWnd != NULL)
        m_pFilterCombo->SetCurSel(0);
}

void CTermBaseView::OnSelchangeFilter()
{
    if (!IsOpen() || m_pFilterCombo == NULL || m_pFilterCombo->GetCount() == 0)
        return;
    const int entry = m_pFilterCombo->GetCurSel();
    if (entry < 0)
        return;
    auto* pFilter = static_cast<CFilterObj*>(m_pFilterCombo->GetItemDataPtr(entry));
    // Null is the data of the entry for no filter, and choosing it turns filtering off.
    if (pFilter == nullptr || !pFilter->m_Conditions.empty()) {
        m_pFilter = pFilter;
        RefreshConcepts();
        return;
    }
    // A filter without conditions cannot be applied: the previous choice returns.
    for (int i = 0; i < m_pFilterCombo->GetCount(); ++i)
        if (m_pFilterCombo->GetItemDataPtr(i) == m_pFilter)
            m_pFilterCombo->SetCurSel(i);
    TermBaseMessage(IDS_TB_FILTER_NO_CONDITIONS);
}

// The binary search needs m_FilterResult in ascending order. With 3, 8, 21 it finds 8 and rejects
// 9. Without a filter the answer is FALSE, not that every concept belongs.
BOOL CTermBaseView::IsInFilter(long conceptID) const
{
    if (m_pFilter == nullptr)
        return FALSE;
    const DWORD* begin = m_FilterResult.GetData();
    const DWORD* end = begin + m_FilterResult.GetSize();
    return std::binary_search(begin, end, static_cast<DWORD>(conceptID));
}

void CTermBaseView::OnRefreshFilter()
{
    if (!IsOpen() || m_pFilter == nullptr)
        return;
    // Noted before RefreshConcepts, which can move the current concept and can also leave no
    // filter, hence the second test of m_pFilter.
    const long shown = m_NavSet.m_nCurrentConcept;
    RefreshConcepts();
    // The concept on screen stays when the new result still holds it.
    if (m_pFilter != nullptr && shown != -1 && IsInFilter(shown) && shown != m_NavSet.m_nCurrentConcept) {
        m_NavSet.m_nCurrentConcept = shown;
        LoadConcept(shown);
        ComputeCanMove();
    }
}

void CTermBaseView::OnUpdateRefreshFilter(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsOpen() && m_pFilter != nullptr);
}
