// CTermBaseView: commands that no menu item, button or key reaches, kept
// for callers that send them, and the two display switches as commands and
// in the Options dialog.
#include "tbview.h"

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "resource.h"
#include "tbapp.h"
#include "tbfocusededit.h"
#include "tboptionsdlg.h"
#include "tblayoutctrl.h"
#include "tbsettings.h"
#include "termbase/tbstrings.h"

namespace {

// The switch as the program holds it: the application's copy when the
// program runs, else the stored setting.
BOOL ShowSwitch(const char* entry, BOOL CTermBaseApp::*member)
{
    if (auto* pApp = dynamic_cast<CTermBaseApp*>(AfxGetApp()))
        return pApp->*member;
    return GetTermBaseSetting(entry, 1) != 0;
}

// Stored at once, in the application's copy and in the settings.
void SetShowSwitch(const char* entry, BOOL CTermBaseApp::*member, BOOL bOn)
{
    if (auto* pApp = dynamic_cast<CTermBaseApp*>(AfxGetApp()))
        pApp->*member = bOn;
    WriteTermBaseSetting(entry, bOn);
}

void ToggleShowSwitch(const char* entry, BOOL CTermBaseApp::*member)
{
    SetShowSwitch(entry, member, !ShowSwitch(entry, member));
}

} // namespace

void CTermBaseView::OnNotImplemented()
{
    AfxMessageBox(TermBaseString(IDS_TB_NOT_IMPLEMENTED), MB_OK);
}

void CTermBaseView::OnSpareCommand() {}

void CTermBaseView::OnUpdateNever(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void CTermBaseView::OnUpdateSpareSelection(CCmdUI* pCmdUI)
{
    auto edit = GetFocusedEdit();
    pCmdUI->Enable(IsOpen() && edit && edit->HasSelection());
}

void CTermBaseView::OnShowSynonyms()
{
    ToggleShowSwitch("ShowSynonyms", &CTermBaseApp::m_bShowSynonyms);
    ApplyShowSwitches();
}

void CTermBaseView::OnShowRels()
{
    ToggleShowSwitch("ShowRels", &CTermBaseApp::m_bShowRels);
    ApplyShowSwitches();
}

void CTermBaseView::OnUpdateShowSynonyms(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsOpen() && ShowSwitch("ShowSynonyms", &CTermBaseApp::m_bShowSynonyms));
}

void CTermBaseView::OnUpdateShowRels(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsOpen() && ShowSwitch("ShowRels", &CTermBaseApp::m_bShowRels));
}

void CTermBaseView::OnOptions()
{
    COptionsDlg dlg(this);
    dlg.m_bShowSynonyms = ShowSwitch("ShowSynonyms", &CTermBaseApp::m_bShowSynonyms);
    dlg.m_bShowRels = ShowSwitch("ShowRels", &CTermBaseApp::m_bShowRels);
    if (dlg.DoModal() != IDOK)
        return;
    SetShowSwitch("ShowSynonyms", &CTermBaseApp::m_bShowSynonyms, dlg.m_bShowSynonyms);
    SetShowSwitch("ShowRels", &CTermBaseApp::m_bShowRels, dlg.m_bShowRels);
    ApplyShowSwitches();
}

void CTermBaseView::ApplyShowSwitches()
{
    if (m_Blocks.empty() || m_hWnd == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width() < kMinimumBlockWidth ? kMinimumBlockWidth : client.Width();
    // Hidden details show neither part: those blocks keep their height.
    for (auto& block : m_Blocks)
        if (block->m_pCtrl->DetailsShown())
            block->m_pCtrl->RecalcHeight(width, FALSE);
    RecalcLayout(TRUE);
}
