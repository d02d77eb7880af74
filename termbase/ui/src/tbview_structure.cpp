// CTermBaseView: the commands that change the termbase's structure and its
// saved filters through the field manager and the filter dialog.
#include "tbview.h"

#include "afxui/afxwin.h"
#include "resource.h"
#include "tbfieldmanager.h"
#include "tbfilterdlg.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfilters.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"

BOOL CTermBaseView::RunFieldManager(BOOL bNewTermbase)
{
    if (!IsOpen())
        return FALSE;
    CFieldsDBCache cache(&m_pSession->m_DB);
    CFieldManagerDlg dlg(this);
    dlg.Init(&cache, bNewTermbase);
    const BOOL ok = dlg.DoModal() == IDOK;
    if (ok)
        cache.SaveFieldDefs();
    // Emptied definitions drop out of the list here.
    cache.LoadFieldDefs(TRUE, NULL);
    return ok;
}

void CTermBaseView::OnFieldManager()
{
    if (!IsOpen())
        return;
    RunFieldManager(FALSE);
    RefreshConcepts();
}

void CTermBaseView::OnFilters()
{
    if (!IsOpen()) {
        TermBaseMessage(IDS_TB_OPEN_TERMBASE);
        return;
    }
    const long chosen = m_pFilter != nullptr ? m_pFilter->m_nFilterID : 0;
    CFieldsDBCache cache(&m_pSession->m_DB);
    cache.LoadFieldDefs(FALSE, NULL);
    LoadFilters();
    CFilterConditionsDlg dlg(this);
    std::vector<long> shown;
    for (const auto& block : m_Blocks)
        shown.push_back(block->m_nLCID);
    dlg.SetShownLanguages(std::move(shown));
    dlg.Init(&m_Filters, &cache);
    dlg.DoModal();
    // What the dialog did not save is dropped here.
    LoadFilters();
    FillFilterCombo(chosen);
}
