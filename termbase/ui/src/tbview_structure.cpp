// CTermBaseView: the commands that change the termbase's structure and its
// saved filters, and those that bring other termbases' contents into it.
#include "tbview.h"

#include "afxui/afxwin.h"
#include "afxui/commdlg.h"
#include "resource.h"
#include "structure_dialogs_ids.h"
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

void CTermBaseView::OnConvertLegacy()
{
    if (!m_legacyConversion)
        return;
    CFileDialog source(TRUE, "*.tdb", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       TermBaseString(IDS_TB_LEGACY_FILTER), this);
    const CString sourceTitle = TermBaseString(IDS_TB_LEGACY_TITLE);
    source.m_ofn.lpstrTitle = sourceTitle;
    if (source.DoModal() != IDOK)
        return;
    CFileDialog target(FALSE, "*.tdb", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       TermBaseString(IDS_TB_NEW_FILE_FILTER), this);
    const CString targetTitle = TermBaseString(IDS_TB_NEW_TERMBASE_TITLE);
    target.m_ofn.lpstrTitle = targetTitle;
    if (target.DoModal() != IDOK)
        return;
    // The converter shows its own messages first.
    if (!m_legacyConversion(this, source.GetPathName(), target.GetPathName()))
        TermBaseMessage(IDS_TB_LEGACY_FAILED);
}

void CTermBaseView::OnUpdateConvertLegacy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_legacyConversion != nullptr);
}

void CTermBaseView::OnBackupImport()
{
    if (!m_backupImport || !IsOpen())
        return;
    m_backupImport(this);
    // Whatever the import did, the walk starts again over what is there now.
    RefreshConcepts();
}

void CTermBaseView::OnUpdateBackupImport(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_backupImport != nullptr && IsOpen());
}
